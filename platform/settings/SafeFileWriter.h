#pragma once
// Writing settings and style files so that neither a failed write nor a crash costs the
// content a user had, and so that files shared by a team stay writable for the team:
// - a new file takes the permission bits of the file it stands in for and, where the process
//   may set them, its owner and group (a file shared through a group keeps that group);
// - its content is flushed to disk before the caller renames anything;
// - a file that could not be written completely is removed again.

#include <string>

namespace tarn {

// Writes `content` to `fileName`, which is created anew (a leftover of that name is removed
// first). When `likeFile` exists the new file takes its attributes as above. Returns 0, or the
// system error code of the step that failed; the file is then gone.
int WriteFileDurably(const std::string& fileName, const std::string& content,
                     const std::string& likeFile);

// Replaces a file's content without a window in which it is half written: the content goes
// to a new temporary file in the same folder, written as WriteFileDurably writes, which is
// then renamed over the file. On failure the old file is untouched, the temporary file
// removed and, when `error` is given, the system error code stored there.
bool WriteFileSafely(const std::string& fileName, const std::string& content, int* error = nullptr);

} // namespace tarn
