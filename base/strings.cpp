// Length-prefixed string fields.
#include "base/strings.h"

#include <cstring>

std::string FieldText(const uint8_t* field, size_t maxLength) {
    size_t length = field[0];
    // With maxLength 12, a length byte of 200 gives 12 characters.
    if (length > maxLength) length = maxLength;
    return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void SetFieldText(uint8_t* field, size_t maxLength, const std::string& text) {
    size_t length = text.size() < maxLength ? text.size() : maxLength;
    // The + 1 covers the length byte, which holds at most 255, so maxLength must not exceed that.
    std::memset(field, 0, maxLength + 1);
    field[0] = uint8_t(length);
    std::memcpy(field + 1, text.data(), length);
}

std::string RightAligned(int32_t value, size_t width) {
    std::string text = std::to_string(value);
    // The test also keeps the unsigned subtraction from wrapping.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string RightAlignedInBox(int32_t value, size_t width) {
    std::string text = RightAligned(value, width);
    // The leading digits stay: 1234567 in a width of 6 becomes 123456.
    if (text.size() > width) text.resize(width);
    return text;
}
