// Build-time generator of the program's texts: reads texts/*.txt (UTF-8), converts them to
// the font's code page, checks that each text fits where it is drawn, scrambles the blocks
// and writes them as C++ arrays; copies the read-me into the game directory; turns the
// host side's texts (texts/host.txt) into string constants.
//
//   make_texts TEXTS_DIR OUTPUT.cpp NAMES.h README_OUT HOST_TEXTS.h
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/codepage.h"

namespace {

// Source problems go through Fail, which sets a flag and lets the run continue, so one build can
// report many faults. The numbered files pass through ReadNumbered into Text records, then the
// numbering and width checks, then LayOut, which packs them into fixed-size blocks. The banner and
// the start-up notice are packed in main itself, and the two headers are built as strings. Main
// tests the flag once, after this work and before the first output, so any check has to run before
// that point. Scrambling comes after it, when the blocks have their final size.
constexpr size_t CatalogueSize = 3864, DialogSize = 609, ExitNoticeSize = 76;
// The banner's 70 bytes are three runs of an attribute byte and a count byte, 6 in all, plus its
// 64 characters. These sizes have to agree with those in base/texts.h, which the generated arrays
// are declared with: a longer block here would not compile, and a shorter one would leave a tail
// of zeros that were not scrambled.
constexpr size_t BannerSize = 70, BannerCharacters = 64, NoticeSize = 17;
// Each seed is the key of its block's first byte. They are written into the generated source
// beside the arrays, so a seed changed here reaches the program with the data it belongs to.
constexpr uint8_t CatalogueSeed = 0xA7, DialogSeed = 0x3C, ExitNoticeSeed = 0x71;
constexpr uint8_t BannerSeed = 0xD4, NoticeSeed = 0x19;
// The highest message number any screen uses; lookups are positional, so every number up
// to it must be there.
constexpr int HighestMessage = 154;
// A box of L characters is 9 L + 36 pixels wide, widened to whole bytes when its background
// is saved from RectSaveHighBase on: 65 characters is the most whose 85 rows still end
// inside display memory (66 would need all 80 bytes a row, 6800 bytes past 58814).
constexpr size_t DialogBodyWidth = 65;
constexpr size_t ScreenRowWidth = 80;

// Set by Fail and not cleared again; main reads it before writing anything.
bool failed = false;

// Returns normally, so the caller decides whether to skip the item, carry on with it or give up. A
// check that needs valid data afterwards must guard itself.
void Fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    failed = true;
}

// An unreadable file is reported and then looks like an empty one, so the caller's own check for
// emptiness may add a second message. Binary mode leaves carriage returns in place, and the line
// readers strip them.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(path, "cannot be read");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The name becomes part of a C++ identifier after the prefix Msg, Dlg or Host, hence letters and
// digits alone. The characters are passed as unsigned char because the cctype functions are
// undefined for negative values, which bytes of UTF-8 letters can be.
bool IsName(const std::string& name) {
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c)) return false;
    return true;
}

struct Text {
    // For banner.txt this holds the run's attribute byte, not a position.
    int number = 0;
    std::string name;      // what the code calls it, or empty
    // This form is what gets stored, and its size is what the width checks count.
    std::string bytes;     // code page
    // Kept beside the converted bytes because the hot-letter check compares Unicode letters.
    std::string utf8;
    std::string where;     // file:line
};

// "number<TAB>text" or "number Name<TAB>text" lines; '#' lines and empty lines are
// skipped; the text is kept whole, trailing blanks included.
std::vector<Text> ReadNumbered(const std::string& path, bool hexNumbers) {
    std::vector<Text> texts;
    std::istringstream in(ReadWhole(path));
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        Text t;
        t.where = path + ":" + std::to_string(lineNumber);
        // The first tab separates key from text, so later tabs belong to the text. "12
        // Title<TAB>Hello" gives key "12 Title", which is then split at its space into name
        // "Title" and key "12". Without a tab the whole line becomes the key and is rejected
        // below.
        size_t tab = line.find('\t');
        std::string key = line.substr(0, tab);
        size_t space = key.find(' ');
        if (space != std::string::npos) {
            t.name = key.substr(space + 1);
            // Cut only after the name has been copied out of the key.
            key.resize(space);
        }
        char* end = nullptr;
        long value = std::strtol(key.c_str(), &end, hexNumbers ? 16 : 10);
        // The empty key needs its own test: strtol would return 0 for it with end on the
        // terminator, just as for a valid "0". A non-zero *end catches trailing characters, as in
        // "12x". The limit of 255 lets the banner's attribute fit in a byte.
        if (tab == std::string::npos || key.empty() || *end != 0 || value < 0 || value > 255) {
            Fail(t.where, "expected number<TAB>text or number Name<TAB>text");
            // The rejected line is dropped, so the numbering check may also report its number as
            // missing.
            continue;
        }
        // Tests for the space and not for a non-empty name, so that "5 <TAB>text", with a space
        // but no name, is reported too.
        if (space != std::string::npos && !IsName(t.name)) Fail(t.where, "a name is a letter, then letters and digits");
        t.number = int(value);
        t.utf8 = line.substr(tab + 1);
        if (!Utf8ToCodePage(t.utf8, t.bytes)) Fail(t.where, "a character the font's code page lacks");
        // The length is stored in a single byte in front of the text. The entry is still kept,
        // which spares a misleading report of a missing number.
        if (t.bytes.size() > 255) Fail(t.where, "longer than 255 characters");
        texts.push_back(t);
    }
    return texts;
}

// The texts must be numbered first, first + 1, ... in file order.
void CheckNumbering(const std::vector<Text>& texts, int first, const std::string& path) {
    // The packed block holds no numbers, so a text's place in the file is its number and a gap
    // would shift the texts after it.
    int expected = first;
    for (const Text& t : texts) {
        if (t.number < expected) Fail(t.where, "number " + std::to_string(t.number) + " is a duplicate or out of order");
        else if (t.number > expected) Fail(t.where, "number " + std::to_string(expected) + " is missing");
        // Counting resumes from the number just seen, so one slip gives one message: 1, 2, 4, 5
        // reports 3 as missing at the 4 and accepts the 5. A gap of several numbers names the
        // first of them.
        expected = t.number + 1;
    }
    if (texts.empty()) Fail(path, "no texts");
}

// Length-prefixed strings one after another, padded with zero bytes to the block's size.
std::vector<uint8_t> LayOut(const std::vector<Text>& texts, size_t size, const std::string& path) {
    std::vector<uint8_t> block;
    for (const Text& t : texts) {
        // The texts "AB" and "" become 02 41 42 00. An empty text is a lone zero byte, which looks
        // the same as the padding behind the last text.
        block.push_back(uint8_t(t.bytes.size()));
        block.insert(block.end(), t.bytes.begin(), t.bytes.end());
    }
    if (block.size() > size)
        Fail(path, "the texts need " + std::to_string(block.size()) + " bytes, the block holds " + std::to_string(size));
    // Cuts an oversized block as well as padding a short one. The cut block is not written, since
    // the message above has already marked the run as failed.
    block.resize(size, 0);
    return block;
}

// The key for byte i is (seed + i) mod 256, wrapping in its 8 bits: with the catalogue's seed
// 0xA7, or 167, byte 89 gets key 0 and stays as it is. XOR undoes itself, so the same pass with
// the same seed restores the block. The zero padding is scrambled along with the texts.
void Scramble(uint8_t seed, std::vector<uint8_t>& block) {
    uint8_t key = seed;
    for (uint8_t& b : block) b ^= key++;
}

// The letter a hot key stands for: accented Czech and Slovak letters count as their base.
char32_t BaseLetter(char32_t u) {
    // The two strings are parallel: a letter's index here is its base letter's index below, so
    // additions must go into both at the same place. For example, Š is at index 13, where the
    // other string has S. Being u32string, they hold one element per letter. Case is kept, so š
    // gives s and does not satisfy a hot letter S.
    static const std::u32string accented = U"ÁČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽÄÖÜáčďéěíĺľňóôŕřšťúůýžäöü";
    static const std::u32string base =     U"ACDEEILLNOORRSTUUYZAOUacdeeillnoorrstuuyzaou";
    size_t i = accented.find(u);
    return i == std::u32string::npos ? u : base[i];
}

// Turns the text into one element per character, so that a hot letter's place is a plain index.
// Decoding stops at the first sequence DecodeUtf8 refuses and returns what came before it.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    size_t i = 0;
    char32_t u;
    while (i < utf8.size() && DecodeUtf8(utf8, i, u)) out.push_back(u);
    return out;
}

// Where the catalogue's texts are drawn, and how many characters fit there.
struct Width { int first, last; size_t max; const char* what; };
// Ranges include both ends and may overlap; a message must satisfy each row that covers it, so the
// smallest limit decides. Message 57 lies in the 56 to 66 row with 47 characters but is held to 23
// by its own row. A number without a row has no width check here, so a newly drawn text needs one
// added.
const Width Widths[] = {
    // centred on the screen: (639 - 9 L) div 2, at most 71; some within a band or a panel
    {1, 2, 71, "a centred title"},
    {7, 7, 71, "a centred title"},
    {9, 9, 71, "the menu footer"},
    {10, 19, 22, "a menu entry (its band is 208 pixels)"},
    {15, 15, 22, "a menu entry and title"},
    {20, 20, 65, "a centred title"},
    {26, 28, 27, "a dialog title"},
    {29, 29, 29, "a dialog title"},
    {37, 37, 71, "a centred text"},
    {38, 39, 46, "a text over the figures' strip"},
    {50, 51, 71, "a centred text"},
    {53, 54, 71, "a centred text"},
    {72, 72, 51, "a screen title"},
    {73, 73, 49, "a screen title followed by a count"},
    {90, 92, 13, "a ready banner (160 pixels)"},
    {93, 93, 22, "the game-over banner (240 pixels)"},
    {94, 94, 25, "the level-complete banner (272 pixels)"},
    {95, 95, 27, "the single-level banner (288 pixels)"},
    {105, 105, 43, "a dialog title"},
    {106, 106, 42, "a dialog text"},
    {124, 125, 65, "a centred text"},
    {146, 154, 71, "a centred text"},
    {162, 162, 71, "a centred text"},
    // labels in front of their fields
    {22, 22, 22, "the preview's notice"},
    {23, 23, 23, "the preview's notice"},
    {24, 24, 6, "a status-bar and dialog label"},
    {25, 25, 7, "a dialog label"},
    {30, 35, 5, "a toolbar caption (56-pixel buttons)"},
    {41, 42, 17, "a log event"},
    {44, 44, 5, "a status-bar label"},
    {46, 46, 9, "a status-bar label"},
    {47, 47, 4, "a status-bar label and heading"},
    {55, 55, 23, "a left-hand exit-screen text"},
    {57, 57, 23, "a left-hand exit-screen text"},
    {59, 59, 23, "a left-hand exit-screen text"},
    {61, 61, 23, "a left-hand exit-screen text"},
    {63, 63, 23, "a left-hand exit-screen text"},
    {65, 65, 23, "a left-hand exit-screen text"},
    {56, 66, 47, "a right-hand exit-screen text"},
    {96, 96, 22, "a column heading"},
    {98, 98, 4, "a column heading"},
    {99, 99, 11, "a column heading"},
    {101, 103, 10, "a difficulty name"},
    {107, 107, 11, "a field label"},
    {109, 109, 30, "a saved-game name"},
    {110, 110, 18, "a settings label"},
    {111, 111, 27, "a settings label"},
    {112, 112, 13, "a settings label"},
    {113, 113, 7, "a settings label"},
    {115, 115, 14, "a settings label"},
    {116, 117, 28, "a settings label"},
    {126, 127, 8, "a log heading"},
    {128, 128, 28, "a log heading"},
    {129, 129, 11, "a log heading"},
    // data: file names and record fields
    {70, 70, 12, "a file name"},
    {71, 71, 4, "a file-name suffix after 8 digits"},
    {74, 79, 12, "a file name"},
    {160, 160, 12, "a file name"},
    {161, 161, 4, "a file-name suffix after 8 digits"},
    {21, 21, 51, "the level-set signature"},
    {48, 49, 60, "a level-set title"},
    {40, 40, 47, "a user name"},
    {80, 89, 31, "a high-score name"},
};

// The place counts characters from 0, while the error message counts from 1. The letter must be a
// plain capital: BaseLetter leaves case alone, and the message prints it as a single char.
struct Hot { int message; size_t place; char32_t letter; };
// A new wording has to keep these letters in these places, though an accented form will do. {116,
// 10, 'P'} asks for P, or a letter based on it, as the eleventh character of message 116.
const Hot HotLetters[] = {
    {10, 0, U'S'}, {11, 0, U'P'}, {12, 0, U'U'}, {14, 0, U'R'}, {15, 0, U'N'}, {16, 0, U'T'},
    {17, 0, U'I'}, {18, 0, U'E'}, {19, 0, U'K'},
    {30, 0, U'V'}, {31, 0, U'N'}, {32, 0, U'U'}, {33, 0, U'S'}, {34, 0, U'M'}, {35, 0, U'K'},
    {22, 0, U'N'}, {24, 0, U'U'}, {25, 0, U'S'},
    {110, 0, U'S'}, {112, 0, U'R'}, {113, 0, U'T'}, {116, 10, U'P'}, {117, 16, U'B'},
};

// Works on the texts by number and assumes CheckNumbering reports gaps and duplicates, so a number
// that is absent is passed over quietly here.
void CheckCatalogue(const std::vector<Text>& texts, const std::string& path) {
    // The pointers refer into the caller's vector, which stays unchanged during the call. With a
    // duplicate number the later text is the one checked.
    std::map<int, const Text*> byNumber;
    for (const Text& t : texts) byNumber[t.number] = &t;
    // A map is ordered, so rbegin is the highest number; the test for an empty map must come
    // first, as there is no last element then. This catches a file that stops early, which the
    // numbering check cannot see.
    if (byNumber.empty() || byNumber.rbegin()->first < HighestMessage)
        Fail(path, "messages up to " + std::to_string(HighestMessage) + " are needed");
    for (const Width& w : Widths)
        for (int n = w.first; n <= w.last; ++n) {
            auto it = byNumber.find(n);
            // Rows above the highest needed message, such as 160 to 162, take effect only if the
            // file goes that far.
            if (it == byNumber.end()) continue;
            if (it->second->bytes.size() > w.max)
                Fail(it->second->where, "message " + std::to_string(n) + " is " + w.what + ": at most " +
                     std::to_string(w.max) + " characters");
        }
    for (const Hot& h : HotLetters) {
        auto it = byNumber.find(h.message);
        if (it == byNumber.end()) continue;
        std::u32string u = Decode(it->second->utf8);
        // The length is tested first, so a text too short to have the character fails without
        // being read past its end.
        if (h.place >= u.size() || BaseLetter(u[h.place]) != h.letter)
            Fail(it->second->where, "message " + std::to_string(h.message) + " needs the hot letter '" +
                 std::string(1, char(h.letter)) + "' as character " + std::to_string(h.place + 1));
    }
    // The new level set's notice: 130, a set's file name and 131 make one message-box body.
    auto before = byNumber.find(130), after = byNumber.find(131);
    // With 12 characters set aside for the file name, the two messages together may have 53.
    if (before != byNumber.end() && after != byNumber.end() &&
        before->second->bytes.size() + 12 + after->second->bytes.size() > DialogBodyWidth)
        Fail(after->second->where, "messages 130 and 131 around a 12-character file name are a message-box "
                                   "text: at most " +
                                       std::to_string(DialogBodyWidth) + " characters");
    auto digits = byNumber.find(36);
    // Checks the count alone; which characters they are is left to the text file.
    if (digits != byNumber.end() && digits->second->bytes.size() != 16)
        Fail(digits->second->where, "message 36 must hold the 16 digit characters");
    auto frames = byNumber.find(43);
    if (frames != byNumber.end()) {
        const std::string& f = frames->second->bytes;
        bool good = f.size() == 8;
        // Allows frames 0 to 35, written '0' to 'S'. The letters do not follow on from 9 as in
        // hexadecimal: frame 10 is ':', the character after '9' in ASCII.
        for (char c : f) good = good && c >= '0' && c < '0' + 36;
        if (!good) Fail(frames->second->where, "message 43 must be 8 sprite frames, each '0' + frame");
    }
}

// Sixteen bytes go on a row, and the comma after the last one is legal in a C++ initialiser. The
// declaration comes from the caller, so the array's stated size is independent of the number of
// bytes written.
void WriteArray(std::ostream& out, const char* declaration, const std::vector<uint8_t>& bytes) {
    out << declaration << " = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out << "\n   ";
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[i]);
        out << hex;
    }
    out << "\n};\n\n";
}

// The named texts as constants: Msg<Name> for the catalogue, Dlg<Name> for the dialog texts.
std::string NamesHeader(const std::vector<Text>& messages, const std::vector<Text>& dialogs) {
    std::ostringstream out;
    out << "// Generated by tools/make_texts from texts/messages.txt and texts/dialogs.txt: the\n"
        << "// numbers of the texts the code asks for by name.\n#pragma once\n#include <cstdint>\n\n";
    // One map serves both lists but is keyed with the prefix included, so a message and a dialog
    // text may share a name while two messages may not.
    std::map<std::string, std::string> seen;
    auto emit = [&](const std::vector<Text>& texts, const char* prefix) {
        for (const Text& t : texts) {
            if (t.name.empty()) continue;
            std::string name = prefix + t.name;
            // emplace keeps the first entry and returns false for a repeat. The repeated constant
            // is still added to the string, which main discards once a failure is recorded.
            if (!seen.emplace(name, t.where).second) Fail(t.where, name + " is named twice");
            out << "constexpr uint16_t " << name << " = " << t.number << ";\n";
        }
    };
    emit(messages, "Msg");
    out << "\n";
    emit(dialogs, "Dlg");
    return out.str();
}

// texts/host.txt: "[Name]" lines start the texts, which run to the next one; '#' lines
// are comments. The texts stay UTF-8 (the host's terminal takes them as they are).
std::string HostTextsHeader(const std::string& path) {
    // Gathers lines into the current text until the next heading. An empty name means that no
    // heading has been met yet.
    std::ostringstream out;
    out << "// Generated by tools/make_texts from texts/host.txt: what the game's host side prints.\n"
        << "#pragma once\n\n";
    std::istringstream in(ReadWhole(path));
    std::map<std::string, bool> seen;
    std::string line, name, text, where;
    int lineNumber = 0;
    // Closes the text gathered so far, and does nothing before the first heading. It reads name,
    // text and where as they stand, so it has to run before a new heading overwrites them.
    auto finish = [&]() {
        if (name.empty()) return;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.empty()) Fail(where, "the text " + name + " is empty");
        // Looks at each '{' and runs over the letters a to z behind it: in "{name}" the scan goes
        // from 0 to the brace at 5. "{}", "{Name}" and a brace left open are reported. The test
        // for the end of the text comes before text[close] is compared with '}'.
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            size_t close = open + 1;
            while (close < text.size() && text[close] >= 'a' && text[close] <= 'z') ++close;
            if (close == open + 1 || close == text.size() || text[close] != '}')
                Fail(where, "a '{' in " + name + " that opens no {word}");
        }
        out << "inline constexpr char Host" << name << "[] =\n    \"";
        // Unsigned, so that UTF-8 bytes compare as 128 to 255 below and are escaped with their
        // true value.
        for (unsigned char c : text) {
            char escaped[8];
            // Writes the escape, closes the literal and opens another on the next line; the
            // compiler joins adjacent literals into one string.
            if (c == '\n') out << "\\n\"\n    \"";
            else if (c == '"' || c == '\\') out << '\\' << char(c);
            else if (c < 0x20 || c >= 0x7F) {
                // An octal escape ends after three digits at most, so a digit following in the
                // text is not drawn into it, as it would be with a hexadecimal escape. The letter
                // é, bytes C3 A9, is written \303\251.
                std::snprintf(escaped, sizeof escaped, "\\%03o", c);
                out << escaped;
            } else out << char(c);
        }
        out << "\";\n";
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Applies inside a text as well, so no line of a host text can begin with '#'.
        if (!line.empty() && line[0] == '#') continue;
        // A line wholly in brackets is taken as a heading even in the middle of a text. "[]" is
        // too short and counts as ordinary text.
        if (line.size() > 2 && line[0] == '[' && line.back() == ']') {
            finish();
            name = line.substr(1, line.size() - 2);
            text.clear();
            where = path + ":" + std::to_string(lineNumber);
            if (!IsName(name)) Fail(where, "a name is a letter, then letters and digits");
            // Looking up a new name inserts it as false, so the first use passes and the next line
            // marks it as taken.
            if (seen[name]) Fail(where, name + " is named twice");
            seen[name] = true;
            continue;
        }
        if (name.empty()) {
            if (!line.empty()) Fail(path + ":" + std::to_string(lineNumber), "text before the first [Name]");
            continue;
        }
        size_t at = 0;
        char32_t u;
        // The loop has no body because the call moves the position on. Ending before the line's
        // end means DecodeUtf8 refused something.
        while (at < line.size() && DecodeUtf8(line, at, u)) {}
        if (at < line.size())
            Fail(path + ":" + std::to_string(lineNumber), "not UTF-8");
        // Blank lines inside a text survive as newlines; those at its end are trimmed by finish.
        text += line + "\n";
    }
    // The last text has no heading after it to close it.
    finish();
    if (seen.empty()) Fail(path, "no texts");
    return out.str();
}

// A missing file is no error here, as on a first build: it gives an empty string, which differs
// from any generated header and so leads to a write.
std::string ReadIfThere(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Written to a new file and renamed over the old, so a failed run leaves no half file.
bool WriteWhole(const std::string& path, const std::string& content) {
    // The temporary name is in the same directory as the target, which keeps the rename within one
    // file system.
    std::string temp = path + ".new";
    {
        // The inner block ends the stream's life, and so closes the file, before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

// Returns 2 for a wrong argument count and 1 for a faulty source or an output that cannot be
// written.
int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: make_texts TEXTS_DIR OUTPUT.cpp NAMES.h README_OUT HOST_TEXTS.h\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";

    std::vector<Text> messages = ReadNumbered(dir + "messages.txt", false);
    // Messages count from 1, while the dialog texts and exit notices count from 0.
    CheckNumbering(messages, 1, dir + "messages.txt");
    CheckCatalogue(messages, dir + "messages.txt");
    std::vector<uint8_t> catalogue = LayOut(messages, CatalogueSize, dir + "messages.txt");

    std::vector<Text> dialogs = ReadNumbered(dir + "dialogs.txt", false);
    CheckNumbering(dialogs, 0, dir + "dialogs.txt");
    for (const Text& t : dialogs)
        if (t.bytes.size() > DialogBodyWidth)
            Fail(t.where, "a message-box text: at most " + std::to_string(DialogBodyWidth) + " characters");
    std::vector<uint8_t> dialogTable = LayOut(dialogs, DialogSize, dir + "dialogs.txt");

    std::vector<Text> notices = ReadNumbered(dir + "exit_notices.txt", false);
    CheckNumbering(notices, 0, dir + "exit_notices.txt");
    if (notices.size() != 3) Fail(dir + "exit_notices.txt", "exactly the exit notices 0, 1 and 2");
    for (const Text& t : notices)
        if (t.bytes.size() > ScreenRowWidth) Fail(t.where, "longer than a text-screen row");
    // Three length bytes leave 73 characters for the three notices together.
    std::vector<uint8_t> noticeTable = LayOut(notices, ExitNoticeSize, dir + "exit_notices.txt");

    // Three runs of attribute, count, characters.
    std::vector<Text> runs = ReadNumbered(dir + "banner.txt", true);
    // Built by hand because the attribute goes in front of the count. The numbering check is left
    // out, as attributes are not positions and may repeat.
    std::vector<uint8_t> banner;
    size_t characters = 0;
    for (const Text& r : runs) {
        banner.push_back(uint8_t(r.number));
        banner.push_back(uint8_t(r.bytes.size()));
        banner.insert(banner.end(), r.bytes.begin(), r.bytes.end());
        characters += r.bytes.size();
    }
    if (runs.size() != 3 || characters != BannerCharacters)
        Fail(dir + "banner.txt", "three runs of 64 characters in all (now " + std::to_string(runs.size()) +
             " runs, " + std::to_string(characters) + " characters)");
    banner.resize(BannerSize, 0);

    // The start-up notice: line breaks become CR LF, and it ends with the '$' DOS stops at.
    std::string noticeUtf8 = ReadWhole(dir + "notice.txt");
    while (!noticeUtf8.empty() && (noticeUtf8.back() == '\n' || noticeUtf8.back() == '\r')) noticeUtf8.pop_back();
    std::string noticeBytes;
    std::istringstream noticeLines(noticeUtf8);
    std::string noticeLine;
    bool firstLine = true;
    while (std::getline(noticeLines, noticeLine)) {
        if (!noticeLine.empty() && noticeLine.back() == '\r') noticeLine.pop_back();
        std::string bytes;
        if (!Utf8ToCodePage(noticeLine, bytes)) Fail(dir + "notice.txt", "a character the font's code page lacks");
        // The break goes between lines and not after the last, so '$' remains the final byte. A
        // flag marks the first line because an empty first line must still be followed by a break:
        // "AB" and "C$" become 41 42 0D 0A 43 24.
        if (!firstLine) noticeBytes += "\r\n";
        noticeBytes += bytes;
        firstLine = false;
    }
    // The first '$' found must also be the last byte, which rules out an earlier one that would
    // cut the notice short.
    if (noticeBytes.empty() || noticeBytes.back() != '$' || noticeBytes.find('$') != noticeBytes.size() - 1)
        Fail(dir + "notice.txt", "must end with its only '$'");
    if (noticeBytes.size() > NoticeSize)
        Fail(dir + "notice.txt", "at most " + std::to_string(NoticeSize) + " bytes, '$' included");
    std::vector<uint8_t> notice(noticeBytes.begin(), noticeBytes.end());
    // The zeros lie behind the '$', where printing has already stopped.
    notice.resize(NoticeSize, 0);

    std::string readme = ReadWhole(dir + "readme.txt");
    if (readme.empty()) Fail(dir + "readme.txt", "the read-me is empty");
    std::string names = NamesHeader(messages, dialogs);
    std::string hostTexts = HostTextsHeader(dir + "host.txt");
    // The headers are built above this test because building them can fail too. Past it, the
    // output files are the remaining source of errors.
    if (failed) return 1;

    Scramble(CatalogueSeed, catalogue);
    Scramble(DialogSeed, dialogTable);
    Scramble(ExitNoticeSeed, noticeTable);
    Scramble(BannerSeed, banner);
    Scramble(NoticeSeed, notice);

    std::ostringstream out;
    out << "// Generated by tools/make_texts from texts/*.txt: the scrambled text tables.\n"
        << "#include \"base/texts.h\"\n\n";
    char seeds[256];
    std::snprintf(seeds, sizeof seeds,
                  "const uint8_t CatalogueSeed = 0x%02X, DialogSeed = 0x%02X, ExitNoticeSeed = 0x%02X,\n"
                  "    BannerSeed = 0x%02X, NoticeSeed = 0x%02X;\n\n",
                  CatalogueSeed, DialogSeed, ExitNoticeSeed, BannerSeed, NoticeSeed);
    out << seeds;
    WriteArray(out, "uint8_t MessageCatalogue[MessageCatalogueSize]", catalogue);
    WriteArray(out, "uint8_t DialogTextTable[DialogTextTableSize]", dialogTable);
    WriteArray(out, "uint8_t ExitNoticeTable[ExitNoticeTableSize]", noticeTable);
    // The banner is emitted as const, unlike the other four arrays, so the program cannot
    // descramble it in place.
    WriteArray(out, "const uint8_t ExitBanner[ExitBannerSize]", banner);
    WriteArray(out, "uint8_t StartupNotice[StartupNoticeSize]", notice);

    // The files are replaced one after another, so a failure at a later one leaves the earlier
    // ones already updated.
    if (!WriteWhole(argv[2], out.str())) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    // The names header is rewritten only when a name changed, so that a new wording
    // does not rebuild every file that asks for a text.
    if (ReadIfThere(argv[3]) != names && !WriteWhole(argv[3], names)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    if (!WriteWhole(argv[4], readme)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[4]);
        return 1;
    }
    // As with the names header, unchanged content is not written again, so the file keeps its time
    // stamp and its users are not rebuilt.
    if (ReadIfThere(argv[5]) != hostTexts && !WriteWhole(argv[5], hostTexts)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[5]);
        return 1;
    }
    return 0;
}
