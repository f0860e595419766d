/*
 * Reads single qpdf objects and turns qpdf's errors into neutral values. MakePdfObject pairs a
 * qpdf handle with its document, and Item, Key and DocumentObject wrap what they reach the same
 * way, so a walk through the file carries the document along. The value getters test the type
 * first and then read through SafeRead, so a wrong type and a failed read look alike to the
 * caller. Copies of a handle share one Impl.
 */
#include "platform/pdf/PdfObject.h"

#include "platform/pdf/PdfObjectFactory.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>

namespace tarn {

struct TPdfObject::Impl {
    // Held beside the object so that the document outlives its removal from the library, and so
    // that DocumentObject can look up other numbers in it.
    std::shared_ptr<QPDF> Document;
    // qpdf's accessors are not const; the handle itself is never reseated.
    mutable QPDFObjectHandle Object;
};

namespace {

// Runs a qpdf read; a damaged object answers with the fallback instead of throwing.
template <typename F, typename R> R SafeRead(F&& read, R fallback)
{
    try {
        return read();
    } catch (const std::exception&) {
        // Only the result is replaced: whatever read stored elsewhere before it threw stays, such
        // as the first numbers NumberItems has written.
        return fallback;
    }
}

} // namespace

TPdfObject MakePdfObject(const std::shared_ptr<QPDF>& document, const QPDFObjectHandle& object)
{
    // An uninitialized handle becomes an empty TPdfObject, so code that finds impl_ set may count
    // on an initialized qpdf handle.
    if (!object.isInitialized())
        return {};
    auto impl = std::make_shared<TPdfObject::Impl>();
    impl->Document = document;
    impl->Object = object;
    return TPdfObject(std::move(impl));
}

TPdfObject::TPdfObject() = default;
TPdfObject::TPdfObject(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
TPdfObject::~TPdfObject() = default;
TPdfObject::TPdfObject(const TPdfObject&) = default;
TPdfObject& TPdfObject::operator=(const TPdfObject&) = default;
// A moved-from handle has an empty impl_ and reads as null, like a default-constructed one.
TPdfObject::TPdfObject(TPdfObject&&) noexcept = default;
TPdfObject& TPdfObject::operator=(TPdfObject&&) noexcept = default;

bool TPdfObject::IsNull() const
{
    // The fallback is true here and false in the other type tests, so an object that cannot be
    // read is null and nothing else.
    return !impl_ || SafeRead([&] { return impl_->Object.isNull(); }, true);
}

bool TPdfObject::IsBool() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isBool(); }, false);
}

bool TPdfObject::IsNumber() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isNumber(); }, false);
}

bool TPdfObject::IsName() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isName(); }, false);
}

bool TPdfObject::IsString() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isString(); }, false);
}

bool TPdfObject::IsArray() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isArray(); }, false);
}

bool TPdfObject::IsDictionary() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isDictionary(); }, false);
}

bool TPdfObject::IsStream() const
{
    return impl_ && SafeRead([&] { return impl_->Object.isStream(); }, false);
}

bool TPdfObject::IsIndirect() const
{
    // Asks about the handle itself, not the object it refers to, so nothing has to be resolved.
    return impl_ && impl_->Object.isIndirect();
}

bool TPdfObject::BoolValue() const
{
    return IsBool() && SafeRead([&] { return impl_->Object.getBoolValue(); }, false);
}

double TPdfObject::Number() const
{
    if (!IsNumber())
        return 0;
    return SafeRead([&] { return impl_->Object.getNumericValue(); }, 0.0);
}

std::string TPdfObject::NameValue() const
{
    if (!IsName())
        return {};
    std::string name = SafeRead([&] { return impl_->Object.getName(); }, std::string());
    // "/XYZ" gives "XYZ". A bare "/" gives "", the same answer as for an object that is not a
    // name; IsName tells them apart.
    if (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    return name;
}

bool TPdfObject::IsNameEqual(std::string_view name) const
{
    // The type test keeps an empty name argument from matching objects that are not names.
    return IsName() && NameValue() == name;
}

std::string TPdfObject::StringValue() const
{
    if (!IsString())
        return {};
    return SafeRead([&] { return impl_->Object.getStringValue(); }, std::string());
}

std::string TPdfObject::TextValue() const
{
    if (IsName())
        return NameValue();
    if (!IsString())
        return {};
    return SafeRead([&] { return impl_->Object.getUTF8Value(); }, std::string());
}

int TPdfObject::Count() const
{
    if (!IsArray())
        return 0;
    return SafeRead([&] { return impl_->Object.getArrayNItems(); }, 0);
}

TPdfObject TPdfObject::Item(int index) const
{
    // Count is 0 for an empty handle or a non-array, so this test also guards the use of impl_
    // below.
    if (index < 0 || index >= Count())
        return {};
    return SafeRead(
        [&] { return MakePdfObject(impl_->Document, impl_->Object.getArrayItem(index)); },
        TPdfObject());
}

bool TPdfObject::NumberItems(double* values, int count) const
{
    if (!IsArray())
        return false;
    // Read through qpdf directly: a handle for each item costs more than the number.
    return SafeRead(
        [&] {
            QPDFObjectHandle& array = impl_->Object;
            if (array.getArrayNItems() != count)
                return false;
            for (int i = 0; i < count; ++i) {
                QPDFObjectHandle item = array.getArrayItem(i);
                // For [0 0 /X 10] with count 4, the first two values are written before this
                // returns false, so values may be used only after true.
                if (!item.isNumber())
                    return false;
                values[i] = item.getNumericValue();
            }
            return true;
        },
        false);
}

namespace {

QPDFObjectHandle DictionaryOf(QPDFObjectHandle& object)
{
    if (object.isStream())
        return object.getDict();
    return object;
}

// qpdf's spelling of a dictionary key: the name with its slash.
std::string QpdfKey(std::string_view key)
{
    std::string name;
    name.reserve(key.size() + 1);
    name += '/';
    name += key;
    return name;
}

} // namespace

bool TPdfObject::HasKey(std::string_view key) const
{
    if (!IsDictionary() && !IsStream())
        return false;
    return SafeRead([&] { return DictionaryOf(impl_->Object).hasKey(QpdfKey(key)); }, false);
}

TPdfObject TPdfObject::Key(std::string_view key) const
{
    if (!IsDictionary() && !IsStream())
        return {};
    return SafeRead(
        [&] {
            QPDFObjectHandle dict = DictionaryOf(impl_->Object);
            // qpdf answers a missing key with a null object, so the result has an Impl and still
            // reads as null.
            return MakePdfObject(impl_->Document, dict.getKey(QpdfKey(key)));
        },
        TPdfObject());
}

std::vector<std::string> TPdfObject::Keys() const
{
    std::vector<std::string> keys;
    if (!IsDictionary() && !IsStream())
        return keys;
    return SafeRead(
        [&] {
            // getKeys returns a sorted set, so the order is not that of the file. If reading
            // throws, the keys gathered so far are dropped and the result is empty.
            for (const auto& k : DictionaryOf(impl_->Object).getKeys())
                keys.push_back(k.size() > 1 ? k.substr(1) : std::string());
            return keys;
        },
        std::vector<std::string>());
}

int TPdfObject::ObjectNumber() const
{
    return IsIndirect() ? impl_->Object.getObjectID() : -1;
}

int TPdfObject::Generation() const
{
    return IsIndirect() ? impl_->Object.getGeneration() : 0;
}

std::string TPdfObject::ReferenceText() const
{
    if (!IsIndirect())
        return {};
    return std::to_string(ObjectNumber()) + " " + std::to_string(Generation()) + " R";
}

std::string TPdfObject::StreamData() const
{
    if (!IsStream())
        return {};
    return SafeRead(
        [&] {
            // Throws when a filter is left that this level does not decode, so a JPEG image gives
            // "", as an empty stream does.
            std::shared_ptr<Buffer> data = impl_->Object.getStreamData(qpdf_dl_generalized);
            return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        },
        std::string());
}

TPdfObject TPdfObject::DocumentObject(int objectNumber, int generation) const
{
    if (!impl_ || !impl_->Document || objectNumber <= 0)
        return {};
    return SafeRead(
        [&] {
            QPDFObjectHandle object = impl_->Document->getObjectByID(objectNumber, generation);
            // qpdf gives a null object for a number the file does not have; it is returned as an
            // empty handle.
            if (object.isNull())
                return TPdfObject();
            return MakePdfObject(impl_->Document, object);
        },
        TPdfObject());
}

bool TPdfObject::SameObject(const TPdfObject& other) const
{
    if (!impl_ || !other.impl_)
        return !impl_ && !other.impl_;
    // Object numbers are unique only within one document: 12 0 R in two open files names two
    // different objects.
    if (impl_->Document != other.impl_->Document)
        return false;
    if (IsIndirect() || other.IsIndirect())
        return IsIndirect() && other.IsIndirect() &&
               impl_->Object.getObjGen() == other.impl_->Object.getObjGen();
    // Two direct objects match only when they share the same underlying qpdf object; equal content
    // is not enough.
    return impl_->Object.isSameObjectAs(other.impl_->Object);
}

} // namespace tarn
