#pragma once
// Where kept pictures go and what they are called: the pictures folder (--pictures-dir, else
// $XDG_PICTURES_DIR/Trace & Paint, else ~/Pictures/Trace & Paint), file names from the
// character's name and the date, and files made fresh so nothing kept is ever overwritten.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace keepsakes {

// The folder pictures are kept in; empty with the reason when there is no home to put it in.
std::filesystem::path PicturesFolder(const std::string& chosen, std::string* error = nullptr);

// A character's name made safe as a file name: no path separators, no control bytes, no runs of
// dots, not hidden, at most 80 bytes (whole UTF-8 characters); "Picture" when nothing is left.
std::string SafeFileStem(std::string_view name);

// Today's date as YYYY-MM-DD (local time).
std::string TodayText();

// A new file in `folder` named "<stem>.<extension>", else "<stem> (2).<extension>", and so on,
// made exclusively (an existing file, or a link in its place, is never opened). The folder is
// made when missing. The open descriptor, or -1 with the reason in *error.
int CreateFreshFile(const std::filesystem::path& folder, const std::string& stem, const std::string& extension,
                    std::filesystem::path* path, std::string* error);

// Moves a finished file into `folder` under the first of those names that is free, never in place
// of a file (or a link) already there. The name it took, or false with the reason (the file is
// then where it was).
bool MoveToFreshName(const std::filesystem::path& from, const std::filesystem::path& folder, const std::string& stem,
                     const std::string& extension, std::filesystem::path* path, std::string* error);

}  // namespace keepsakes
