// The legacy window title (WM_NAME) as X's compound text: ASCII as it is, letters of
// Latin-1 and Latin-2 (every Czech and Slovak letter) in their ISO 8859 set, switched in
// where they start; any other character a question mark.
#pragma once
#include <string>

std::string Utf8ToCompoundText(const std::string& utf8);
