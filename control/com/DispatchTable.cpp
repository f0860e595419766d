/*
 * Finds members by name or id and carries a call from the host's variants to a typed method and
 * back. GetIDsOfNames turns names into ids; Invoke picks the entry, converts the arguments into
 * values, runs the call under the guard and copies the results out. Add alone fills members_, and
 * the index Invoke passes to the call is a position in it, so the derived table's list of calls
 * must keep the same order.
 */
#include "control/com/DispatchTable.h"

#include "control/com/ComHandlerHost.h"

namespace tarn {

namespace {

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameName(const std::string& name, const BSTR& wanted)
{
    if (name.size() != wanted.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (LowerAscii(static_cast<char16_t>(static_cast<unsigned char>(name[i]))) !=
            LowerAscii(wanted[i]))
            return false;
    return true;
}

// A host that sends method and property get together (1 | 2 = 3) reaches a method or a reader, but
// not a writer, which needs 4.
bool KindAllowed(TMemberKind kind, uint16_t flags)
{
    switch (kind) {
    case TMemberKind::mkMethod:
        return (flags & DISPATCH_METHOD) != 0;
    case TMemberKind::mkPropertyGet:
        return (flags & DISPATCH_PROPERTYGET) != 0;
    case TMemberKind::mkPropertyPut:
        return (flags & DISPATCH_PROPERTYPUT) != 0;
    }
    return false;
}

} // namespace

uint16_t VarTypeOf(TParamType type)
{
    switch (type) {
    case TParamType::ptNone:
        return VT_EMPTY;
    case TParamType::ptLong:
    case TParamType::ptColor:
        return VT_I4;
    case TParamType::ptDouble:
        return VT_R8;
    case TParamType::ptBSTR:
        return VT_BSTR;
    case TParamType::ptBool:
        return VT_BOOL;
    }
    return VT_EMPTY;
}

void TDispatchTableBase::Add(TMemberInfo info,
                             const std::vector<dispatch_detail::TTypedParam>& signature)
{
    const bool hasResult = info.result != TParamType::ptNone;
    bool fits = signature.size() == info.params.size() + (hasResult ? 1 : 0);
    // Testing fits first also guards the index, since a signature of the wrong length never enters
    // the loop. Two parameters and a result need three typed parameters, the last one by
    // reference.
    for (size_t i = 0; fits && i < info.params.size(); ++i)
        fits = signature[i].type == info.params[i].type &&
               signature[i].byReference == info.params[i].inOut;
    if (fits && hasResult)
        fits = signature.back().type == info.result && signature.back().byReference;
    if (!fits)
        throw std::logic_error("typed method does not match member " + info.name);
    members_.push_back(std::move(info));
}

HRESULT TDispatchTableBase::GetIDsOfNames(const std::vector<BSTR>& names,
                                          std::vector<int32_t>& dispIds) const
{
    dispIds.assign(names.size(), DISPID_UNKNOWN);
    if (names.empty())
        return DISP_E_UNKNOWNNAME;
    const TMemberInfo* found = nullptr;
    for (const TMemberInfo& m : members_)
        if (SameName(m.name, names[0])) {
            found = &m;
            break;
        }
    if (found == nullptr)
        return DISP_E_UNKNOWNNAME;
    dispIds[0] = found->dispId;
    HRESULT hr = S_OK;
    for (size_t n = 1; n < names.size(); ++n) {
        // A property's reader and writer share the id; the writer alone names "Value".
        for (const TMemberInfo& m : members_) {
            if (m.dispId != found->dispId)
                continue;
            // The id is the position in declared order, not the reversed rgvarg index, and the
            // first match is kept.
            for (size_t p = 0; p < m.params.size() && dispIds[n] == DISPID_UNKNOWN; ++p)
                if (SameName(m.params[p].name, names[n]))
                    dispIds[n] = static_cast<int32_t>(p);
        }
        // The search goes on after an unknown name, so later names still get their ids.
        if (dispIds[n] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT
TDispatchTableBase::Invoke(int32_t dispId, uint16_t flags, TDispParams& params, TVariant* result,
                           TExcepInfo* excepInfo, uint32_t* argErr,
                           const std::function<HRESULT(size_t, std::vector<TVariant>&)>& call) const
{
    size_t index = members_.size();
    // A property's reader and writer share an id, so the kind has to fit too; the first fitting
    // entry is taken.
    for (size_t i = 0; i < members_.size() && index == members_.size(); ++i)
        if (members_[i].dispId == dispId && KindAllowed(members_[i].kind, flags))
            index = i;
    if (index == members_.size())
        return DISP_E_MEMBERNOTFOUND;
    const TMemberInfo& member = members_[index];

    const size_t count = member.params.size();
    if (params.rgvarg.size() != count)
        return DISP_E_BADPARAMCOUNT;
    std::vector<TVariant> values(count);
    for (size_t p = 0; p < count; ++p) {
        // The host's order is reversed: with three parameters, parameter 0 is rgvarg[2] and the
        // last one is rgvarg[0].
        const size_t arg = count - 1 - p;
        const TVariant& given = params.rgvarg[arg];
        const uint16_t wanted = VarTypeOf(member.params[p].type);
        // A typed variable of the host can only take a value of its own type.
        const bool typedRef = given.IsByRef() && given.vt != (VT_BYREF | VT_VARIANT);
        // The null test comes first, so a reference without a target never reaches the conversion.
        // A host variable typed VT_I4 is refused for a VT_R8 parameter, while a plain VT_I4 value
        // is left to VariantChangeType.
        if ((given.IsByRef() && given.pvarVal == nullptr) ||
            (typedRef && given.vt != (VT_BYREF | wanted)) ||
            FAILED(VariantChangeType(values[p], given, wanted))) {
            if (argErr != nullptr)
                *argErr = static_cast<uint32_t>(arg);
            return DISP_E_TYPEMISMATCH;
        }
    }
    if (member.result != TParamType::ptNone) {
        values.emplace_back();
        // The bound call reads every slot before it runs the method, the result's included, so
        // this slot must already have the declared type.
        VariantChangeType(values.back(), TVariant(), VarTypeOf(member.result));
    }

    const HRESULT hr = TComHandlerHost::GuardedCall([&] { return call(index, values); });
    if (FAILED(hr)) {
        // Taken even when excepInfo is null; otherwise the message would stay on the thread and
        // could be read after a later failure. Returning here also skips the write-back, so a
        // failed call hands no values to the host.
        BSTR description = TakeErrorInfo();
        if (excepInfo != nullptr) {
            excepInfo->scode = hr;
            excepInfo->bstrDescription = std::move(description);
        }
        return DISP_E_EXCEPTION;
    }

    for (size_t p = 0; p < count; ++p) {
        TVariant& given = params.rgvarg[count - 1 - p];
        // An [in,out] argument passed by value has no variable to write to, so its new value is
        // dropped. For a reference, pvarVal was checked for null above.
        if (member.params[p].inOut && given.IsByRef())
            *given.pvarVal = values[p];
    }
    // A member without a result still overwrites the host's result, with an empty variant.
    if (result != nullptr)
        *result = member.result != TParamType::ptNone ? values.back() : TVariant();
    return S_OK;
}

} // namespace tarn
