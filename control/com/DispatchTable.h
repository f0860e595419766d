#pragma once
// The member table behind IDispatch: per vtable entry its dispatch id, name, kind, parameters
// and result, and the typed method it calls. Invoke converts the host's arguments to the
// declared types, calls the typed method, writes [in,out] values back into the host's
// variables and converts the result, so a target only implements typed methods.
//
// Typed methods follow the safecall pattern: they return an HRESULT, take [in] arguments by
// value (strings by const reference), [in,out] arguments by reference and the result, when the
// member has one, as a last reference. A failing method leaves its message with
// SetErrorInfo; Invoke turns the failure into DISP_E_EXCEPTION.

#include "control/com/Dispatch.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarn {

enum class TMemberKind { mkMethod, mkPropertyGet, mkPropertyPut };

// The parameter types of the type library; ptNone for a member without result.
enum class TParamType { ptNone, ptLong, ptDouble, ptBSTR, ptBool, ptColor };

struct TParamInfo {
    std::string name;
    TParamType type = TParamType::ptLong;
    bool inOut = false;
};

struct TMemberInfo {
    int32_t dispId = 0;
    std::string name;
    TMemberKind kind = TMemberKind::mkMethod;
    std::vector<TParamInfo> params;
    TParamType result = TParamType::ptNone;
};

// The variant type a parameter type travels as.
uint16_t VarTypeOf(TParamType type);

namespace dispatch_detail {

template <class V> struct ParamTypeOf;
template <> struct ParamTypeOf<int32_t> {
    static constexpr TParamType value = TParamType::ptLong;
};
template <> struct ParamTypeOf<double> {
    static constexpr TParamType value = TParamType::ptDouble;
};
template <> struct ParamTypeOf<BSTR> {
    static constexpr TParamType value = TParamType::ptBSTR;
};
template <> struct ParamTypeOf<VARIANT_BOOL> {
    static constexpr TParamType value = TParamType::ptBool;
};
template <> struct ParamTypeOf<OLE_COLOR> {
    static constexpr TParamType value = TParamType::ptColor;
};

// `v` holds exactly the variant type of V (Invoke converted it).
template <class V> V FromVariant(const TVariant& v)
{
    if constexpr (std::is_same_v<V, double>)
        return v.dblVal;
    else if constexpr (std::is_same_v<V, BSTR>)
        return v.bstrVal;
    else if constexpr (std::is_same_v<V, VARIANT_BOOL>)
        return v.boolVal;
    else
        return static_cast<V>(v.lVal);
}

template <class V> TVariant ToVariant(const V& value)
{
    if constexpr (std::is_same_v<V, double>)
        return TVariant::R8(value);
    else if constexpr (std::is_same_v<V, BSTR>)
        return TVariant::Str(value);
    else if constexpr (std::is_same_v<V, VARIANT_BOOL>)
        return TVariant::BoolValue(value);
    else
        return TVariant::I4(static_cast<int32_t>(value));
}

// One parameter of a typed method: its type and whether the method can write it.
struct TTypedParam {
    TParamType type;
    bool byReference;
};

template <class A> TTypedParam TypedParamOf()
{
    using V = std::remove_cvref_t<A>;
    return {ParamTypeOf<V>::value,
            std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>};
}

} // namespace dispatch_detail

// A typed method bound for Invoke. `values` holds the parameters in declared order, each of
// its declared variant type, and a last value for the result when the member has one; the call
// writes every value back.
template <class T> struct TBoundMethod {
    std::vector<dispatch_detail::TTypedParam> signature;
    std::function<HRESULT(T&, std::vector<TVariant>&)> call;
};

template <class T, class... A> TBoundMethod<T> Bind(HRESULT (T::*method)(A...))
{
    TBoundMethod<T> bound;
    bound.signature = {dispatch_detail::TypedParamOf<A>()...};
    bound.call = [method](T& target, std::vector<TVariant>& values) {
        return [&]<size_t... I>(std::index_sequence<I...>)
        {
            std::tuple<std::remove_cvref_t<A>...> args{
                dispatch_detail::FromVariant<std::remove_cvref_t<A>>(values[I])...};
            const HRESULT hr = (target.*method)(std::get<I>(args)...);
            ((values[I] = dispatch_detail::ToVariant(std::get<I>(args))), ...);
            return hr;
        }
        (std::index_sequence_for<A...>{});
    };
    return bound;
}

// The part of a member table that does not depend on the target.
class TDispatchTableBase {
public:
    const std::vector<TMemberInfo>& Members() const { return members_; }
    HRESULT GetIDsOfNames(const std::vector<BSTR>& names, std::vector<int32_t>& dispIds) const;

protected:
    TDispatchTableBase() = default;
    // Throws std::logic_error when the typed method's parameters differ from the entry's.
    void Add(TMemberInfo info, const std::vector<dispatch_detail::TTypedParam>& signature);
    // Invoke around `call`: finds the entry, converts the arguments, calls, writes back.
    HRESULT Invoke(int32_t dispId, uint16_t flags, TDispParams& params, TVariant* result,
                   TExcepInfo* excepInfo, uint32_t* argErr,
                   const std::function<HRESULT(size_t, std::vector<TVariant>&)>& call) const;

private:
    std::vector<TMemberInfo> members_;
};

template <class T> class TDispatchTable : public TDispatchTableBase {
public:
    struct TEntry {
        TMemberInfo info;
        TBoundMethod<T> method;
    };

    explicit TDispatchTable(std::vector<TEntry> entries)
    {
        for (TEntry& e : entries) {
            Add(e.info, e.method.signature);
            calls_.push_back(std::move(e.method.call));
        }
    }

    HRESULT Invoke(T& target, int32_t dispId, uint16_t flags, TDispParams& params, TVariant* result,
                   TExcepInfo* excepInfo, uint32_t* argErr) const
    {
        return TDispatchTableBase::Invoke(dispId, flags, params, result, excepInfo, argErr,
                                          [&](size_t index, std::vector<TVariant>& values) {
                                              return calls_[index](target, values);
                                          });
    }

private:
    std::vector<std::function<HRESULT(T&, std::vector<TVariant>&)>> calls_;
};

} // namespace tarn
