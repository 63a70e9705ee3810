// Length-prefixed string fields.
#include "base/strings.h"

#include <cstring>

std::string FieldText(const uint8_t* field, size_t maxLength) {
    size_t length = field[0];
    if (length > maxLength) length = maxLength;
    return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void SetFieldText(uint8_t* field, size_t maxLength, const std::string& text) {
    size_t length = text.size() < maxLength ? text.size() : maxLength;
    // Zeroing all maxLength + 1 bytes first wipes the tail of a longer old text: with maxLength
    // 12, "ABC" leaves nine zeros after it.
    std::memset(field, 0, maxLength + 1);
    // The single length byte limits maxLength to 255.
    field[0] = uint8_t(length);
    std::memcpy(field + 1, text.data(), length);
}
