// Copies of the build's data files by name.
#include "tests/data_files_support.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::vector<std::string> GameDataFiles() {
    std::vector<std::string> names;
    std::ifstream in(BLUDISTE_DATA_LIST);
    std::string line;
    // Blank lines are no names. A list that cannot be opened ends the loop at once and gives an
    // empty vector.
    while (std::getline(in, line))
        if (!line.empty()) names.push_back(line);
    return names;
}

bool CopyGameData(const std::string& dir, const std::string& from) {
    std::vector<std::string> names = GameDataFiles();
    if (names.empty()) return false;
    for (const std::string& name : names) {
        std::error_code ec;
        // With an error code the copy does not throw. The first failure ends the work, and files
        // copied before it stay in dir.
        fs::copy_file(fs::path(from) / name, fs::path(dir) / name, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return true;
}
