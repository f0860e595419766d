#pragma once
// A value handle on one object of an open PDF document: dictionaries, arrays, names,
// numbers, strings, streams and indirect references. A handle keeps its document alive, so
// it stays valid after the document was removed from the library. Reading never throws: an
// object that cannot be read (damaged file, wrong type) answers like a null object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TPdfObject {
public:
    struct Impl;

    TPdfObject();
    explicit TPdfObject(std::shared_ptr<const Impl> impl);
    ~TPdfObject();
    TPdfObject(const TPdfObject&);
    TPdfObject& operator=(const TPdfObject&);
    TPdfObject(TPdfObject&&) noexcept;
    TPdfObject& operator=(TPdfObject&&) noexcept;

    // Type tests look through an indirect reference to the object it names.
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsName() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsDictionary() const;
    bool IsStream() const;
    // True when this handle was reached through an indirect reference ("12 0 R").
    bool IsIndirect() const;

    bool BoolValue() const;
    // 0 when not a number.
    double Number() const;
    // The name without its leading slash; "" when not a name.
    std::string NameValue() const;
    bool IsNameEqual(std::string_view name) const;
    // The decoded bytes of a string object.
    std::string StringValue() const;
    // A text string (PDFDocEncoding or UTF-16 with byte-order mark) as UTF-8; a name gives
    // its text.
    std::string TextValue() const;

    // Arrays; out-of-range items are null.
    int Count() const;
    TPdfObject Item(int index) const;
    // The items of an array of exactly count numbers (an indirect item reads as the number
    // it names) into values; false, values partly written, for anything else.
    bool NumberItems(double* values, int count) const;

    // Dictionaries and the dictionaries of streams; a missing key is null.
    bool HasKey(std::string_view key) const;
    TPdfObject Key(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // Object and generation number of an indirect object; -1 and 0 for a direct one.
    int ObjectNumber() const;
    int Generation() const;
    // "12 0 R" for an indirect object; "" for a direct one.
    std::string ReferenceText() const;

    // Stream data with every standard filter decoded except image codecs; "" when it cannot
    // be decoded.
    std::string StreamData() const;

    // Another object of the same document by its number; null when it does not exist.
    TPdfObject DocumentObject(int objectNumber, int generation) const;

    // Same object of the same document (indirect objects compare by number).
    bool SameObject(const TPdfObject& other) const;

    const Impl* Handle() const { return impl_.get(); }

private:
    std::shared_ptr<const Impl> impl_;
};

} // namespace tarn
