// Screenshots of the presented frame, as the player asks for them with F12.
#pragma once

#include <ctime>
#include <string>

#include "platform/surface.h"

namespace bm {

// "brassmoth-2024-05-17_21-04-09.png" for that local time.
std::string screenshot_name(const std::tm& local_time);

// Writes the frame as a PNG into `dir` (made when missing), named by the local
// time `now`; a name already taken gets "-2", "-3", ... so no file is ever
// replaced. On success *written is the file's path; on failure *why says what
// went wrong, in words for a person (also for an empty `dir`: no folder known).
bool save_screenshot(const Surface& frame, const std::string& dir, std::time_t now, std::string* written,
                     std::string* why);

// Writes the frame as a PNG named `name` (a path relative to `dir`, checked
// by the caller to stay inside it) in the folder `dir`. A file already there
// is replaced only when it is a picture the game wrote (a 1024x768 PNG of
// its own kind); anything else there, a link included, is kept and *why says
// so. The picture is written beside it and then put in its place.
bool write_shot(const Surface& frame, const std::string& dir, const std::string& name, std::string* why);

}  // namespace bm
