/*
 * Holds a style-set file as a list of text lines, takes those lines apart, and loads, saves and
 * restores the file. Loading decodes the text, splits it and turns the file's point marker into
 * the one used in memory; saving reverses the marker just long enough to build the output. Saving
 * and the copy step of a restore go through the replaceable FileOps, whereas loading reads the
 * file directly. Failures come back from the file operations as error codes and leave the list's
 * methods as exceptions.
 */
#include "widgets/StyleStringList.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "platform/core/Exception.h"
#include "platform/settings/SafeFileWriter.h"
#include "platform/settings/Utf16Text.h"
#include "widgets/UiExceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarn {

namespace {

// Reads the whole file unchanged, in binary mode so that line ends survive. On failure it returns
// false with a nonzero code in `error`, using EISDIR or EIO when the system left errno at 0.
bool StyleReadFile(const std::string& fileName, std::string& text, int& error)
{
    // Cleared first, because a value left by some earlier call would otherwise be reported as the
    // cause.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    std::error_code ec;
    // On some systems a directory opens as a stream without complaint, so it is tested for
    // separately.
    if (!in || std::filesystem::is_directory(fileName, ec)) {
        error = errno != 0 ? errno : EISDIR;
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// Blank lines in the middle are kept, but a final line end adds no extra line: "a", CR LF, CR LF,
// "b", CR LF gives "a", "" and "b". A last line without a line end is kept too.
std::vector<std::string> SplitStyleLines(std::string text)
{
    TTextEncoding encoding = TTextEncoding::Utf8;
    text = DecodeMarkedText(text, encoding);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one break. A lone CR or a lone LF also ends a line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Replaces the point style field of every style line that holds `from` by `to`.
void SwapPointStyle(std::vector<std::string>& lines, const std::string& from, const std::string& to)
{
    for (std::string& line : lines) {
        if (!IsStyleLine(line))
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // The search starts behind the "=", so commas in the style's name do not count. In "
        // Exterior=255,12,0,2" the field lies between the first two commas, and swapping "12" for
        // "-1" gives "  Exterior=255,-1,0,2". The whole field must match, so "112" stays as it is.
        // When no second comma follows, the field runs to the end of the line.
        const size_t first = line.find(',', eq + 1);
        if (first == std::string::npos)
            continue;
        const size_t second = line.find(',', first + 1);
        const size_t end = second == std::string::npos ? line.size() : second;
        if (line.compare(first + 1, end - first - 1, from) == 0)
            line.replace(first + 1, end - first - 1, to);
    }
}

std::string ErrorText(int error)
{
    return std::to_string(error);
}

} // namespace

TStyleFileOps TStyleFileOps::System()
{
    TStyleFileOps ops;
    ops.Write = [](const std::string& fileName, const std::string& content,
                   const std::string& likeFile, int& error) {
        error = WriteFileDurably(fileName, content, likeFile);
        return error == 0;
    };
    ops.Remove = [](const std::string& fileName, int& error) {
        if (std::remove(fileName.c_str()) == 0)
            return true;
        error = errno;
        return false;
    };
    ops.Rename = [](const std::string& from, const std::string& to, int& error) {
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return true;
        error = errno;
        return false;
    };
    ops.Copy = [](const std::string& from, const std::string& to, int& error) {
        std::string content;
        // The source is read completely before the target is written, so an unreadable source
        // leaves the target untouched.
        return StyleReadFile(from, content, error) && WriteFileSafely(to, content, &error);
    };
    ops.Exists = [](const std::string& fileName) {
        // With an error code, exists does not throw on a failed lookup; such a file counts as
        // absent.
        std::error_code ec;
        return std::filesystem::exists(fileName, ec);
    };
    return ops;
}

std::string StyleCaptionError(const std::string& caption)
{
    // The first "=" of a line ends the name, so a style called "A=B" would be read back as "A"
    // with "B=" at the front of its values.
    if (caption.find('=') != std::string::npos)
        return "The name \"" + caption +
               "\" cannot be used: style and set names may not contain \"=\".";
    if (caption.find_first_of("\r\n") != std::string::npos)
        return "The name cannot be used: style and set names must be a single line.";
    return {};
}

std::string StyleNamePart(const std::string& line)
{
    // The leading blanks of a style line stay in the name part. A line without "=" is all name and
    // has an empty value.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string StyleValuePart(const std::string& line)
{
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

bool IsStyleLine(const std::string& line)
{
    return line.rfind("  ", 0) == 0;
}

bool IsSetHeader(const std::string& line)
{
    const std::string name = StyleNamePart(line);
    // The length test comes before front() and back(), which must not be called on an empty name.
    return !IsStyleLine(line) && name.size() >= 2 && name.front() == '[' && name.back() == ']';
}

// `field` counts from 0. Each pass takes one token off the front of `source`, so field 1 of "
// Exterior=255,12,0" takes "255", then "12", and returns the latter.
std::string StyleField(const std::string& line, int field)
{
    std::string source = StyleValuePart(line);
    std::string token;
    for (int i = 0; i <= field; ++i)
        token = NextCommaToken(source);
    return token;
}

void TStyleStringList::LoadFromFile(const std::string& fileName)
{
    std::string text;
    int error = 0;
    if (!StyleReadFile(fileName, text, error))
        throw EFOpenError("Cannot open file \"" + fileName + "\". " + std::strerror(error));
    // Reached only after a successful read, so a file that cannot be read leaves the earlier lines
    // in place.
    Lines = SplitStyleLines(text);
    SwapPointStyle(Lines, "-1", "12");
}

std::string TStyleStringList::Text() const
{
    std::string text;
    for (const std::string& line : Lines)
        text += line + "\r\n";
    return text;
}

void TStyleStringList::SaveToFile(const std::string& fileName)
{
    const std::string temp = ChangeFileExt(fileName, ".tmp");
    const std::string backup = ChangeFileExt(fileName, ".~ini");
    // The markers are switched only while the text is built and are back before the first file
    // operation, so an exception from any step below finds the lines in their in-memory form.
    SwapPointStyle(Lines, "12", "-1");
    const std::string content = Text();
    SwapPointStyle(Lines, "-1", "12");
    int error = 0;
    // Until this succeeds, neither the current file nor its backup has been touched.
    if (!FileOps.Write(temp, content, fileName, error))
        throw EFCreateError("Cannot create file \"" + temp + "\". " + std::strerror(error));
    // Asked once and remembered, since the rename below moves the file away and the rollback must
    // still know whether there was one. On a first save only the final move runs.
    const bool hadFile = FileOps.Exists(fileName);
    // Without the file the backup may be the only copy of the previous styles (a save whose
    // last move failed and could not put the file back): it stays until a new one replaces it.
    if (hadFile && FileOps.Exists(backup) && !FileOps.Remove(backup, error))
        throw Exception("Unable to delete old backup file - " + backup + " - Error " +
                        ErrorText(error));
    if (hadFile && !FileOps.Rename(fileName, backup, error))
        throw Exception("Unable to create backup file - " + backup + " - Error " +
                        ErrorText(error));
    if (!FileOps.Rename(temp, fileName, error)) {
        // The previous file goes back under its own name; the new content stays in the
        // temporary file.
        int restoreError = 0;
        if (hadFile)
            FileOps.Rename(backup, fileName, restoreError);
        throw Exception("Unable to rename temp file - " + temp + " - Error " + ErrorText(error));
    }
}

void TStyleStringList::RestoreFromFile(const std::string& fileName,
                                       const std::string& restoreFileName)
{
    int error = 0;
    // A failed copy throws before the load, so the lines in memory stay as they were.
    if (!FileOps.Copy(restoreFileName, fileName, error))
        throw Exception("Unable to copy backup file " + restoreFileName + " to " + fileName +
                        " - Error " + ErrorText(error));
    LoadFromFile(fileName);
}

} // namespace tarn
