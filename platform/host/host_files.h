// The host side's own small files in the player's places (the window's settings, the
// notice of a new level set): read without waiting on a strange file, replaced whole.
#pragma once
#include <cstddef>
#include <string>

// Up to limit bytes of the regular file at path into text; false when there is none (a
// pipe, a device or a directory in its place reads as nothing, and no open waits). With
// mineOnly, only a file of this user, never one reached through a symbolic link.
bool ReadHostFile(const std::string& path, size_t limit, std::string& text, bool mineOnly);
// Replaces the file at path with text: a new file beside it (made exclusively with the
// permission bits mode, never through a link), committed and renamed over the old one.
// False, with the old file as it was, when any step fails.
bool ReplaceHostFile(const std::string& path, const std::string& text, unsigned mode);
