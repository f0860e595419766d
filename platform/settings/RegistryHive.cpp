/*
 * Keeps a registry root as a tree of nodes in memory and converts it to and from registry-editor
 * text. Reading runs in two stages: RegParseText turns the text into a flat list of ParsedKey
 * entries, then Parse or ImportKey applies that list to the tree in order. Writing goes the other
 * way through Serialize and RegValueText. The tree is loaded on first access, through Find,
 * CreateKey, LoadError or GrantedAccess. Edits pass through Touch, which sets the modified flag
 * that Flush tests. Mounted subtrees sit in the same tree but are written back to their own files
 * by UnmountFile.
 */
#include "platform/settings/RegistryHive.h"

#include "platform/core/HexDigit.h"
#include "platform/settings/SafeFileWriter.h"
#include "platform/settings/Utf16Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tarn {

// One key with its values and the subkeys it owns. Subkeys are held by unique_ptr, so a Node
// pointer from Find stays valid while keys are added elsewhere, and dies only when the node or one
// of its ancestors is erased. Values lie directly in their vector, so a Value pointer must not be
// kept across an insertion or removal.
struct TRegistryHive::Node {
    struct Value {
        // An empty name is the key's default value, written as "@" in the text.
        std::string name;
        uint32_t type = REG_NONE;
        std::vector<uint8_t> data;
    };
    std::string name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Node>> subkeys;
    // Zero until Touch runs on the node. The time is not written to the text, so keys just loaded
    // from a file report zero.
    std::time_t lastWrite = 0;
    // Set only on the top node of a mounted subtree; empty everywhere else. Serialize uses it to
    // leave the subtree out, and UnmountFile to know where to write it.
    std::string mountFile;

    Node* Child(const std::string& n);
    Value* FindValue(const std::string& n);
};

namespace {

constexpr const char* kRegHeader = "Windows Registry Editor Version 5.00";

// Folds only A to Z and ignores the locale, so the bytes of multi-byte UTF-8 characters pass
// unchanged and names that differ in the case of a non-ASCII letter are different names.
char RegLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool RegSame(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal with three iterators would otherwise read
    // past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return RegLower(x) == RegLower(y);
           });
}

// Uses the same folding as RegSame, so two names that RegSame calls equal never sort before one
// another.
bool RegLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return RegLower(x) < RegLower(y); });
}

// Splits "a\b\c" into its levels; empty levels (doubled or outer separators) are dropped.
std::vector<std::string> RegSplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last level has no separator after it, so it is added here. An empty path gives no
    // levels, which the callers take as the root.
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// The inverse of RegReadQuoted: only the backslash and the quote get a backslash in front, so
// a"b\c becomes a\"b\\c.
std::string RegEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Two lower-case digits per byte with commas between them and no line wrapping: the bytes 0, 224
// and 63 give "00,e0,3f". Empty data gives an empty string, which RegReadHexBytes reads back as
// empty data.
std::string RegHex(const std::vector<uint8_t>& data)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0)
            out += ',';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

// True when REG_SZ data is one null-terminated line of text that reads back unchanged.
bool RegPlainString(const std::vector<uint8_t>& data)
{
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    const size_t units = data.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = data[2 * i] | (static_cast<uint32_t>(data[2 * i + 1]) << 8);
        const bool last = i + 1 == units;
        // A null must stand at the end and nowhere else, and a line break would split the value
        // line. The bytes 41 00 00 00 pass as "A", while 41 00 alone fails for want of the null
        // and is written as hex(1):41,00, which keeps it exact.
        if ((u == 0) != last || u == '\r' || u == '\n')
            return false;
        // Surrogates, paired or not, send the value to the hex form, so an unpaired one cannot be
        // altered by the conversion to UTF-8.
        if (u >= 0xD800 && u <= 0xDFFF)
            return false;
    }
    return true;
}

// Picks the readable form only when it gives back the same bytes, and otherwise falls through to
// hex with the type number. A REG_DWORD whose data is not four bytes long therefore comes out as
// "hex(4):" with the bytes it has.
std::string RegValueText(uint32_t type, const std::vector<uint8_t>& data)
{
    // The last two bytes are the terminating null. It is left out of the text and added again by
    // RegParseData.
    if (type == REG_SZ && RegPlainString(data))
        return "\"" + RegEscape(Utf16LEToUtf8(data.data(), data.size() - 2)) + "\"";
    if (type == REG_DWORD && data.size() == 4) {
        // Bytes are stored lowest first, so 64 00 00 00 gives dword:00000064. The top byte is cast
        // before the shift because a value of 0x80 or more would not fit a signed int.
        const uint32_t v =
            data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", v);
        return buf;
    }
    if (type == REG_BINARY)
        return "hex:" + RegHex(data);
    // The type number is hexadecimal, as the reader (and the registry editor) takes it.
    char buf[16];
    // The longest result, "hex(ffffffff):", has 14 characters and fits the buffer with its null.
    std::snprintf(buf, sizeof buf, "hex(%x):", type);
    return buf + RegHex(data);
}

// One value line. When remove is set the line was "name"=- and type and data carry no meaning.
struct ParsedValue {
    std::string name;
    bool remove = false;
    uint32_t type = REG_NONE;
    std::vector<uint8_t> data;
};

// One bracketed key line with the value lines that followed it. The path is as written in the
// text, root name included, but without the "-" that marks a removal.
struct ParsedKey {
    std::string path;
    bool remove = false;
    std::vector<ParsedValue> values;
};

// A quoted, escaped text starting at s[i] == '"'; i ends after the closing quote.
bool RegReadQuoted(const std::string& s, size_t& i, std::string& out)
{
    if (i >= s.size() || s[i] != '"')
        return false;
    ++i;
    out.clear();
    while (i < s.size()) {
        const char c = s[i++];
        if (c == '"')
            return true;
        // A backslash escapes only another backslash or a quote; before any other character it is
        // kept as text. The index moves past both characters, so an escaped quote does not end the
        // string.
        if (c == '\\' && i < s.size() && (s[i] == '\\' || s[i] == '"'))
            out += s[i++];
        else
            out += c;
    }
    // The text ran out before a closing quote.
    return false;
}

// Reads bytes of one or two hex digits separated by commas or blanks. Empty items are skipped, so
// a comma at the end or a doubled one does no harm: "0,1f," gives the two bytes 0 and 31. A third
// digit in a row or another character makes the whole list invalid.
bool RegReadHexBytes(const std::string& s, std::vector<uint8_t>& out)
{
    out.clear();
    std::string digits;
    for (char c : s) {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!digits.empty()) {
                if (digits.size() > 2)
                    return false;
                int v = 0;
                for (char d : digits)
                    v = v * 16 + HexDigitValue(d);
                out.push_back(static_cast<uint8_t>(v));
                digits.clear();
            }
            continue;
        }
        if (HexDigitValue(c) < 0)
            return false;
        digits += c;
    }
    // The last byte has no separator after it, so it is converted here.
    if (!digits.empty()) {
        if (digits.size() > 2)
            return false;
        int v = 0;
        for (char d : digits)
            v = v * 16 + HexDigitValue(d);
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// Turns the text after "=" into a type and raw bytes, choosing by prefix. The caller has already
// trimmed the text and joined continued hex lines. False means no known form matched or its
// content was malformed.
bool RegParseData(const std::string& text, ParsedValue& v)
{
    if (text == "-") {
        v.remove = true;
        return true;
    }
    if (!text.empty() && text[0] == '"') {
        size_t i = 0;
        std::string s;
        // Anything left after the closing quote makes the line invalid instead of being dropped
        // silently.
        if (!RegReadQuoted(text, i, s) || i != text.size())
            return false;
        v.type = REG_SZ;
        v.data = Utf8ToUtf16LE(s, true);
        return true;
    }
    if (text.rfind("dword:", 0) == 0) {
        const std::string h = text.substr(6);
        // At most eight digits, so the value cannot overflow 32 bits. Fewer are accepted:
        // "dword:64" is the same as "dword:00000064".
        if (h.empty() || h.size() > 8)
            return false;
        uint32_t value = 0;
        for (char c : h) {
            const int d = HexDigitValue(c);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        v.type = REG_DWORD;
        v.data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        return true;
    }
    if (text.rfind("hex:", 0) == 0) {
        v.type = REG_BINARY;
        return RegReadHexBytes(text.substr(4), v.data);
    }
    if (text.rfind("hex(", 0) == 0) {
        const size_t close = text.find("):");
        // The type digits start at position 4, so a bracket at 4 means there are none, and one
        // beyond 12 means more than the eight that fit in 32 bits.
        if (close == std::string::npos || close == 4 || close > 12)
            return false;
        uint32_t type = 0;
        for (size_t k = 4; k < close; ++k) {
            const int d = HexDigitValue(text[k]);
            if (d < 0)
                return false;
            type = type * 16 + static_cast<uint32_t>(d);
        }
        v.type = type;
        return RegReadHexBytes(text.substr(close + 2), v.data);
    }
    return false;
}

// Also removes a carriage return at the end, since the files are read in binary mode and split at
// the line feed only.
std::string RegTrim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Reads the text into a flat list and leaves the tree alone, so a syntax error is found before
// anything is changed. Line numbers in the errors count from 1.
bool RegParseText(const std::string& raw, std::vector<ParsedKey>& keys, std::string& error)
{
    std::string text = raw;
    // A UTF-8 byte-order mark would otherwise make the comparison with the header line fail.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(RegTrim(line));
    size_t i = 0;
    while (i < lines.size() && lines[i].empty())
        ++i;
    if (i == lines.size() || (lines[i] != kRegHeader && lines[i] != "REGEDIT4")) {
        error = "not a registry file (the first line is not \"" + std::string(kRegHeader) + "\")";
        return false;
    }
    for (++i; i < lines.size(); ++i) {
        std::string l = lines[i];
        // Taken before continuation lines are joined, so an error names the line where the value
        // starts.
        const size_t lineNo = i + 1;
        while (!l.empty() && l.back() == '\\' && l.find("=hex") != std::string::npos &&
               i + 1 < lines.size())
            l = l.substr(0, l.size() - 1) + lines[++i];
        if (l.empty() || l[0] == ';')
            continue;
        if (l[0] == '[') {
            // The last bracket is taken, because a key name may itself hold a "]".
            const size_t close = l.rfind(']');
            if (close == std::string::npos) {
                error = "line " + std::to_string(lineNo) + ": a key line without \"]\"";
                return false;
            }
            ParsedKey k;
            k.path = l.substr(1, close - 1);
            if (!k.path.empty() && k.path[0] == '-') {
                k.remove = true;
                k.path.erase(0, 1);
            }
            keys.push_back(std::move(k));
            continue;
        }
        if (keys.empty()) {
            error = "line " + std::to_string(lineNo) + ": a value before the first key";
            return false;
        }
        ParsedValue v;
        size_t p = 0;
        // "@" stands for the default value, so the name stays empty.
        if (l[0] == '@') {
            p = 1;
        } else if (!RegReadQuoted(l, p, v.name)) {
            error = "line " + std::to_string(lineNo) + ": a value name without its quotes";
            return false;
        }
        while (p < l.size() && (l[p] == ' ' || l[p] == '\t'))
            ++p;
        if (p >= l.size() || l[p] != '=' || !RegParseData(RegTrim(l.substr(p + 1)), v)) {
            error = "line " + std::to_string(lineNo) + ": unreadable value data";
            return false;
        }
        keys.back().values.push_back(std::move(v));
    }
    return true;
}

// The part of `path` below `prefix` ("" for the prefix itself); false when it is not below.
bool RegBelow(const std::string& path, const std::string& prefix, std::string& rest)
{
    // Compares whole levels, not characters, so HKEY_CURRENT_USER\Soft is not a prefix of
    // HKEY_CURRENT_USER\Software. The rest keeps the case it has in the path.
    const std::vector<std::string> p = RegSplitPath(path);
    const std::vector<std::string> q = RegSplitPath(prefix);
    if (p.size() < q.size())
        return false;
    for (size_t k = 0; k < q.size(); ++k)
        if (!RegSame(p[k], q[k]))
            return false;
    rest.clear();
    for (size_t k = q.size(); k < p.size(); ++k)
        rest += (rest.empty() ? "" : "\\") + p[k];
    return true;
}

// An empty side adds no separator, which lets "" stand for the root: joining "" and "A" gives "A".
std::string RegJoin(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + "\\" + b;
}

bool RegReadFile(const std::string& fileName, std::string& text)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    // For an empty file this sets the fail state of the buffer, not of the input, so the read
    // still succeeds with empty text. RegParseText then rejects it for its missing header.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

} // namespace

TRegistryHive::Node* TRegistryHive::Node::Child(const std::string& n)
{
    for (auto& c : subkeys)
        if (RegSame(c->name, n))
            return c.get();
    return nullptr;
}

TRegistryHive::Node::Value* TRegistryHive::Node::FindValue(const std::string& n)
{
    for (auto& v : values)
        if (RegSame(v.name, n))
            return &v;
    return nullptr;
}

TRegistryHive::TRegistryHive(std::string rootName, std::string fileName)
    : rootName_(std::move(rootName)), fileName_(std::move(fileName)),
      root_(std::make_unique<Node>())
{
    root_->name = rootName_;
}

TRegistryHive::~TRegistryHive() = default;

// Runs its work once. After a failure the tree stays empty, loadError_ is set and the rights drop
// to KEY_READ; a missing file is no error.
void TRegistryHive::EnsureLoaded()
{
    if (loaded_)
        return;
    // Set before the work, so a failed load is not tried again on each access.
    loaded_ = true;
    std::error_code ec;
    if (!std::filesystem::exists(fileName_, ec)) {
        // With no file yet, the right to write depends on the folder. A folder that does not exist
        // either leaves full rights, as Flush creates it.
        const std::string folder = std::filesystem::path(fileName_).parent_path().string();
        if (std::filesystem::exists(folder, ec) && ::access(folder.c_str(), W_OK) != 0)
            granted_ = KEY_READ;
        return;
    }
    std::string text;
    if (!RegReadFile(fileName_, text)) {
        loadError_ = "Unable to read " + fileName_;
        granted_ = KEY_READ;
        return;
    }
    // Parsing goes into a separate tree that replaces root_ only on success, so an error halfway
    // through leaves no partial content.
    auto fresh = std::make_unique<Node>();
    fresh->name = rootName_;
    std::string error;
    if (!Parse(text, *fresh, error)) {
        loadError_ = fileName_ + ": " + error;
        granted_ = KEY_READ;
        return;
    }
    root_ = std::move(fresh);
    if (::access(fileName_.c_str(), W_OK) != 0)
        granted_ = KEY_READ;
}

bool TRegistryHive::Parse(const std::string& text, Node& into, std::string& error) const
{
    std::vector<ParsedKey> keys;
    if (!RegParseText(text, keys, error))
        return false;
    // Entries apply in file order: a key or value that appears twice is merged with the later data
    // winning, and a removal affects only what came before it.
    for (const ParsedKey& k : keys) {
        std::string rest;
        if (!RegBelow(k.path, rootName_, rest)) {
            error = "the key \"" + k.path + "\" is not under " + rootName_;
            return false;
        }
        const std::vector<std::string> levels = RegSplitPath(rest);
        Node* node = &into;
        for (size_t li = 0; li < levels.size() && node != nullptr; ++li) {
            Node* child = node->Child(levels[li]);
            if (k.remove && li + 1 == levels.size()) {
                // When the key does not exist, child is null and matches nothing, so removing a
                // missing key is harmless.
                std::erase_if(node->subkeys, [child](const auto& c) { return c.get() == child; });
                node = nullptr;
                break;
            }
            if (child == nullptr) {
                if (k.remove)
                    break;
                node->subkeys.push_back(std::make_unique<Node>());
                child = node->subkeys.back().get();
                child->name = levels[li];
            }
            node = child;
        }
        // Values listed under a removal entry are ignored. A removal of the root itself has no
        // levels to walk and also ends here without effect.
        if (k.remove || node == nullptr)
            continue;
        for (const ParsedValue& v : k.values) {
            if (v.remove)
                std::erase_if(node->values,
                              [&](const Node::Value& x) { return RegSame(x.name, v.name); });
            else if (Node::Value* existing = node->FindValue(v.name)) {
                existing->type = v.type;
                existing->data = v.data;
            } else {
                node->values.push_back({v.name, v.type, v.data});
            }
        }
    }
    return true;
}

const std::string& TRegistryHive::LoadError()
{
    EnsureLoaded();
    return loadError_;
}

uint32_t TRegistryHive::GrantedAccess()
{
    EnsureLoaded();
    return granted_;
}

// Walks the tree one level at a time and gives null at the first missing one. It loads the file
// first, so methods that start with Find need no EnsureLoaded of their own.
TRegistryHive::Node* TRegistryHive::Find(const std::string& path)
{
    EnsureLoaded();
    Node* node = root_.get();
    for (const std::string& level : RegSplitPath(path)) {
        node = node->Child(level);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

// Every edit must end here, or Flush will see nothing to write.
void TRegistryHive::Touch(Node* node)
{
    node->lastWrite = std::time(nullptr);
    modified_ = true;
}

bool TRegistryHive::KeyExists(const std::string& path)
{
    return Find(path) != nullptr;
}

bool TRegistryHive::CreateKey(const std::string& path, bool* created)
{
    EnsureLoaded();
    if (created != nullptr)
        *created = false;
    Node* node = root_.get();
    for (const std::string& level : RegSplitPath(path)) {
        Node* child = node->Child(level);
        if (child == nullptr) {
            node->subkeys.push_back(std::make_unique<Node>());
            child = node->subkeys.back().get();
            child->name = level;
            Touch(child);
            // It is enough to set this at any level: below a newly created key nothing exists, so
            // the last level must be new too.
            if (created != nullptr)
                *created = true;
        }
        node = child;
    }
    return true;
}

bool TRegistryHive::DeleteKey(const std::string& path)
{
    const std::vector<std::string> levels = RegSplitPath(path);
    if (levels.empty())
        return false;
    std::string parentPath;
    for (size_t k = 0; k + 1 < levels.size(); ++k)
        parentPath = RegJoin(parentPath, levels[k]);
    Node* parent = Find(parentPath);
    if (parent == nullptr)
        return false;
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
        if (RegSame((*it)->name, levels.back())) {
            // A key with subkeys is refused. EraseNode is the variant that takes the whole
            // subtree.
            if (!(*it)->subkeys.empty())
                return false;
            parent->subkeys.erase(it);
            Touch(parent);
            return true;
        }
    }
    return false;
}

// Copies the type and data out; both outputs are left untouched when the key or value is missing.
bool TRegistryHive::GetValue(const std::string& path, const std::string& name, uint32_t& type,
                             std::vector<uint8_t>& data)
{
    Node* node = Find(path);
    Node::Value* v = node == nullptr ? nullptr : node->FindValue(name);
    if (v == nullptr)
        return false;
    type = v->type;
    data = v->data;
    return true;
}

bool TRegistryHive::SetValue(const std::string& path, const std::string& name, uint32_t type,
                             const std::vector<uint8_t>& data)
{
    Node* node = Find(path);
    if (node == nullptr)
        return false;
    // An existing value keeps its place and the case of its stored name; only type and data
    // change. The key itself is not created when it is missing.
    if (Node::Value* v = node->FindValue(name)) {
        v->type = type;
        v->data = data;
    } else {
        node->values.push_back({name, type, data});
    }
    Touch(node);
    return true;
}

bool TRegistryHive::DeleteValue(const std::string& path, const std::string& name)
{
    Node* node = Find(path);
    if (node == nullptr)
        return false;
    for (auto it = node->values.begin(); it != node->values.end(); ++it)
        if (RegSame(it->name, name)) {
            node->values.erase(it);
            Touch(node);
            return true;
        }
    return false;
}

bool TRegistryHive::SubKeyNames(const std::string& path, std::vector<std::string>& names)
{
    Node* node = Find(path);
    if (node == nullptr)
        return false;
    names.clear();
    for (const auto& c : node->subkeys)
        names.push_back(c->name);
    // Sorts the returned copy only; the order in the tree stays that of creation.
    std::sort(names.begin(), names.end(), RegLess);
    return true;
}

bool TRegistryHive::ValueNames(const std::string& path, std::vector<std::string>& names)
{
    Node* node = Find(path);
    if (node == nullptr)
        return false;
    names.clear();
    for (const auto& v : node->values)
        names.push_back(v.name);
    return true;
}

// Name lengths are counted in UTF-8 bytes and data lengths in raw bytes, so the string "A" counts
// 4 with its null.
bool TRegistryHive::KeyInfo(const std::string& path, TRegKeyInfo& info)
{
    Node* node = Find(path);
    if (node == nullptr)
        return false;
    info = TRegKeyInfo{};
    info.NumSubKeys = static_cast<int>(node->subkeys.size());
    for (const auto& c : node->subkeys)
        info.MaxSubKeyLen = std::max(info.MaxSubKeyLen, static_cast<int>(c->name.size()));
    info.NumValues = static_cast<int>(node->values.size());
    for (const auto& v : node->values) {
        info.MaxValueLen = std::max(info.MaxValueLen, static_cast<int>(v.name.size()));
        info.MaxDataLen = std::max(info.MaxDataLen, static_cast<int>(v.data.size()));
    }
    info.LastWriteTime = node->lastWrite;
    return true;
}

std::string TRegistryHive::Serialize(const Node& node, const std::string& absPath,
                                     bool skipMounted) const
{
    std::string out;
    const bool isRoot = &node == root_.get();
    // Keys without values still get their header line, or they would be lost on the next load. The
    // root needs one only for its own values, as the other headers carry the full path.
    if (!isRoot || !node.values.empty()) {
        out += "[" + absPath + "]\r\n";
        for (const auto& v : node.values)
            out += (v.name.empty() ? std::string("@") : "\"" + RegEscape(v.name) + "\"") + "=" +
                   RegValueText(v.type, v.data) + "\r\n";
        out += "\r\n";
    }
    std::vector<const Node*> children;
    for (const auto& c : node.subkeys)
        if (!skipMounted || c->mountFile.empty())
            children.push_back(c.get());
    // Sorting makes the text independent of the order in which keys were created.
    std::sort(children.begin(), children.end(),
              [](const Node* a, const Node* b) { return RegLess(a->name, b->name); });
    for (const Node* c : children)
        out += Serialize(*c, absPath + "\\" + c->name, skipMounted);
    return out;
}

bool TRegistryHive::ExportKey(const std::string& path, std::string& text)
{
    Node* node = Find(path);
    if (node == nullptr)
        return false;
    std::string abs = rootName_;
    for (const std::string& level : RegSplitPath(path))
        abs += "\\" + level;
    std::string body = Serialize(*node, abs, false);
    // ImportKey takes the first key of a text as its base. Without this header that would be the
    // first subkey, and its siblings would be refused as lying outside it.
    if (node == root_.get() && node->values.empty())
        body = "[" + abs + "]\r\n\r\n" + body;
    text = std::string(kRegHeader) + "\r\n\r\n" + body;
    return true;
}

// Checks the syntax and the position of every key before it touches the tree, so bad text leaves
// the target as it was. Paths are then moved from the text's base to the target: with base
// HKEY_CURRENT_USER\A and path "X", the key HKEY_CURRENT_USER\A\B lands at "X\B".
bool TRegistryHive::ImportKey(const std::string& path, const std::string& text, std::string& error)
{
    std::vector<ParsedKey> keys;
    if (!RegParseText(text, keys, error))
        return false;
    if (keys.empty()) {
        error = "the text holds no key";
        return false;
    }
    const std::string base = keys.front().path;
    for (const ParsedKey& k : keys) {
        std::string rest;
        if (!RegBelow(k.path, base, rest)) {
            error = "the key \"" + k.path + "\" is not under \"" + base + "\"";
            return false;
        }
    }
    if (!CreateKey(path))
        return false;
    Node* target = Find(path);
    target->values.clear();
    target->subkeys.clear();
    for (const ParsedKey& k : keys) {
        if (k.remove)
            continue;
        std::string rest;
        RegBelow(k.path, base, rest);
        const std::string at = RegJoin(path, rest);
        CreateKey(at);
        for (const ParsedValue& v : k.values)
            if (!v.remove)
                SetValue(at, v.name, v.type, v.data);
    }
    // Needed when the text holds only an empty key: clearing an existing target marks nothing as
    // changed by itself.
    Touch(target);
    return true;
}

bool TRegistryHive::MountFile(const std::string& path, const std::string& fileName,
                              std::string& error)
{
    if (KeyExists(path)) {
        error = "the key already exists";
        return false;
    }
    std::string text;
    if (!RegReadFile(fileName, text)) {
        error = "Unable to read " + fileName;
        return false;
    }
    // The mounted content belongs to another file, so the edits made while importing it must not
    // make Flush rewrite this hive's own file. An earlier unsaved change stays marked.
    const bool wasModified = modified_;
    if (!ImportKey(path, text, error)) {
        EraseNode(path);
        modified_ = wasModified;
        return false;
    }
    Find(path)->mountFile = fileName;
    modified_ = wasModified;
    return true;
}

bool TRegistryHive::UnmountFile(const std::string& path)
{
    Node* node = Find(path);
    if (node == nullptr || node->mountFile.empty())
        return false;
    std::string text;
    ExportKey(path, text);
    // The subtree is erased only after its file was written. On failure it stays mounted with its
    // content and the call can be repeated.
    if (!WriteFileSafely(node->mountFile, text))
        return false;
    const bool wasModified = modified_;
    EraseNode(path);
    modified_ = wasModified;
    return true;
}

std::string TRegistryHive::MountedFile(const std::string& path)
{
    Node* node = Find(path);
    return node == nullptr ? std::string() : node->mountFile;
}

// Unlike DeleteKey it also removes keys that have subkeys. The root and missing keys are left
// alone without a report.
void TRegistryHive::EraseNode(const std::string& path)
{
    const std::vector<std::string> levels = RegSplitPath(path);
    if (levels.empty())
        return;
    std::string parentPath;
    for (size_t k = 0; k + 1 < levels.size(); ++k)
        parentPath = RegJoin(parentPath, levels[k]);
    Node* parent = Find(parentPath);
    if (parent == nullptr)
        return;
    auto it = std::find_if(parent->subkeys.begin(), parent->subkeys.end(),
                           [&](const auto& c) { return RegSame(c->name, levels.back()); });
    if (it != parent->subkeys.end()) {
        parent->subkeys.erase(it);
        Touch(parent);
    }
}

bool TRegistryHive::Flush()
{
    // A hive that was never loaded or changed has nothing to save, which counts as success.
    if (!modified_ || !loaded_)
        return true;
    // The tree does not hold what the unreadable file contains, so writing it would destroy that
    // content.
    if (!loadError_.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(fileName_).parent_path();
    // The error code is not examined; the result of the write below decides.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    const std::string text =
        std::string(kRegHeader) + "\r\n\r\n" + Serialize(*root_, rootName_, true);
    if (!WriteFileSafely(fileName_, text))
        return false;
    // Cleared only after a successful write, so a failed Flush can be tried again.
    modified_ = false;
    return true;
}

} // namespace tarn
