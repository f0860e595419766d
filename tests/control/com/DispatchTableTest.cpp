/*
 * Exercises the table that turns late-bound calls into typed C++ calls, using a small probe class
 * in place of the real control. Each table entry pairs a description (id, name, kind, parameters,
 * result type) with a bound method, and the table checks the two against each other when it is
 * built. Invoke picks the entry by id and kind, converts the host's variants to the declared
 * types, calls the probe, then writes back changed arguments and the result. Failures and
 * exceptions come out as result codes, with the text in the exception record.
 */
#include "control/com/DispatchTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarn::test {
namespace {

// A small target with one member of each shape the control's interface has.
class TDispatchProbe {
public:
    // The probe's methods return an HRESULT and hand their value out through a last reference
    // parameter, which the table entry declares as the result and not as an argument.
    HRESULT Add(int32_t A, double B, double& Result)
    {
        Result = A + B;
        return S_OK;
    }
    // X is both read and changed. The fixed result 1 keeps the return value distinguishable from
    // the doubled argument.
    HRESULT Twice(double& X, int32_t& Result)
    {
        X *= 2;
        Result = 1;
        return S_OK;
    }
    HRESULT Get_Label(BSTR& Value)
    {
        Value = label;
        return S_OK;
    }
    HRESULT Set_Label(const BSTR& Value)
    {
        label = Value;
        return S_OK;
    }
    HRESULT Get_Item(int32_t Index, BSTR& Value)
    {
        // Only index 0 exists. Any other throws, which lets a test see the text of a standard
        // exception arrive at the host.
        if (Index != 0)
            throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
        Value = u"first";
        return S_OK;
    }
    HRESULT Flag(VARIANT_BOOL On, VARIANT_BOOL& Result)
    {
        // Any non-zero value counts as true and comes back as VARIANT_TRUE, which is -1.
        Result = On != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT Set_Send(int32_t Value)
    {
        sent = Value;
        return S_OK;
    }
    // Two in-out parameters of different types and no result, so a mix-up of their positions would
    // show.
    HRESULT Swap(BSTR& Name, VARIANT_BOOL& On)
    {
        Name += u"!";
        On = On != 0 ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    HRESULT Fail(BSTR& Result)
    {
        // A value is set before the failure on purpose: the call has to be reported as failed even
        // though a result was already written.
        Result = u"partial";
        SetErrorInfo(u"Nothing to do");
        return E_UNEXPECTED;
    }
    // Lets out an exception of the kind `kind` names.
    HRESULT Throw(int32_t kind)
    {
        // Kind 1 is a standard exception with a text. Kind 2 throws an int and any other kind a
        // character pointer, neither of which derives from std::exception.
        if (kind == 1)
            throw std::runtime_error("Drawing list is empty");
        if (kind == 2)
            throw 42;
        throw "a text";
    }

    BSTR label = u"start";
    int32_t sent = 0;
};

// Built once and shared by the tests. It keeps no probe of its own: the target is passed to each
// Invoke.
const TDispatchTable<TDispatchProbe>& ProbeTable()
{
    using P = TParamType;
    using K = TMemberKind;
    // Id 3 appears twice, once for reading and once for writing, so id and kind together select an
    // entry. A third value of true in a parameter marks it as in-out, and a property's writer
    // declares its new value as a parameter with no result.
    static const TDispatchTable<TDispatchProbe> table({
        {{1, "Add", K::mkMethod, {{"A", P::ptLong}, {"B", P::ptDouble}}, P::ptDouble},
         Bind(&TDispatchProbe::Add)},
        {{2, "Twice", K::mkMethod, {{"X", P::ptDouble, true}}, P::ptLong},
         Bind(&TDispatchProbe::Twice)},
        {{3, "Label", K::mkPropertyGet, {}, P::ptBSTR}, Bind(&TDispatchProbe::Get_Label)},
        {{3, "Label", K::mkPropertyPut, {{"Value", P::ptBSTR}}, P::ptNone},
         Bind(&TDispatchProbe::Set_Label)},
        {{4, "Item", K::mkPropertyGet, {{"Index", P::ptLong}}, P::ptBSTR},
         Bind(&TDispatchProbe::Get_Item)},
        {{5, "Flag", K::mkMethod, {{"On", P::ptBool}}, P::ptBool}, Bind(&TDispatchProbe::Flag)},
        {{6, "Send", K::mkPropertyPut, {{"Value", P::ptLong}}, P::ptNone},
         Bind(&TDispatchProbe::Set_Send)},
        {{7, "Swap", K::mkMethod, {{"Name", P::ptBSTR, true}, {"On", P::ptBool, true}}, P::ptNone},
         Bind(&TDispatchProbe::Swap)},
        {{8, "Fail", K::mkMethod, {}, P::ptBSTR}, Bind(&TDispatchProbe::Fail)},
        {{9, "Throw", K::mkMethod, {{"Kind", P::ptLong}}, P::ptNone}, Bind(&TDispatchProbe::Throw)},
    });
    return table;
}

// Gives each test a fresh probe and one set of call buffers. The exception record is not reset
// between calls, so a test that reads it after a second call clears it first.
class DispatchTableTest : public ::testing::Test {
protected:
    // Arguments in declared order; Invoke gets them reversed.
    HRESULT Call(int32_t id, uint16_t flags, std::vector<TVariant> args)
    {
        params_.rgvarg.assign(args.rbegin(), args.rend());
        // A leftover value is put in before each call, so a call that fails to set or clear the
        // result is noticed.
        result_ = TVariant::Str(std::string("stale"));
        return ProbeTable().Invoke(probe_, id, flags, params_, &result_, &excep_, &argErr_);
    }

    TDispatchProbe probe_;
    TDispParams params_;
    TVariant result_;
    TExcepInfo excep_;
    // 99 is no valid argument position, so a reported 0 can be told from a value that was never
    // written.
    uint32_t argErr_ = 99;
};

TEST_F(DispatchTableTest, NamesMatchWithoutRegardToCase)
{
    std::vector<int32_t> ids;
    EXPECT_EQ(ProbeTable().GetIDsOfNames({u"tWiCe"}, ids), S_OK);
    EXPECT_EQ(ids, std::vector<int32_t>{2});
    // The first name is the member, the rest are its parameters, answered by declared position:
    // Add has id 1, b is position 1 and a is position 0.
    EXPECT_EQ(ProbeTable().GetIDsOfNames({u"ADD", u"b", u"a"}, ids), S_OK);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 1, 0}));
    // The writer of a property names its value.
    EXPECT_EQ(ProbeTable().GetIDsOfNames({u"label", u"VALUE"}, ids), S_OK);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(ProbeTable().GetIDsOfNames({u"Add", u"C"}, ids), DISP_E_UNKNOWNNAME);
    // The list is filled even when the lookup fails: the known member keeps its id and only the
    // unknown name gets DISPID_UNKNOWN.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, DISPID_UNKNOWN}));
    EXPECT_EQ(ProbeTable().GetIDsOfNames({u"Subtract"}, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, std::vector<int32_t>{DISPID_UNKNOWN});
}

TEST_F(DispatchTableTest, ArgumentsArriveInReverseAndAreConverted)
{
    // A as text, B as a short: both converted to the declared long and double.
    ASSERT_EQ(Call(1, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                   {TVariant::Str(std::string("40")), TVariant::I2(2)}),
              S_OK);
    EXPECT_TRUE(result_ == TVariant::R8(42));
    // These values also prove the order of the arguments. Swapped, 0.25 would round to 0 as A and
    // the sum would be 1.5.
    ASSERT_EQ(Call(1, DISPATCH_METHOD, {TVariant::R8(1.5), TVariant::R8(0.25)}), S_OK);
    EXPECT_TRUE(result_ == TVariant::R8(2.25)); // 1.5 rounds to the even 2
}

TEST_F(DispatchTableTest, EveryKindIsReachedByItsFlag)
{
    ASSERT_EQ(Call(3, DISPATCH_PROPERTYPUT, {TVariant::Str(std::string("wall"))}), S_OK);
    EXPECT_EQ(probe_.label, u"wall");
    // Writing a property yields nothing, so the leftover text has been replaced by an empty
    // variant.
    EXPECT_TRUE(result_ == TVariant());
    ASSERT_EQ(Call(3, DISPATCH_PROPERTYGET, {}), S_OK);
    EXPECT_TRUE(result_ == TVariant::Str(std::string("wall")));
    // A host may set both flags when its syntax does not tell a method from a property read. The
    // entry's own kind decides.
    ASSERT_EQ(Call(4, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {TVariant::I4(0)}), S_OK);
    EXPECT_TRUE(result_ == TVariant::Str(std::string("first")));
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYPUT, {TVariant::R8(9)}), S_OK);
    EXPECT_EQ(probe_.sent, 9);
}

TEST_F(DispatchTableTest, InOutValuesAreWrittenBackIntoTheHostsVariables)
{
    TVariant typed = TVariant::R8(1.25);
    // The variable already has the declared type double, so it is changed in place from 1.25 to
    // 2.5, while the return value travels separately.
    ASSERT_EQ(Call(2, DISPATCH_METHOD, {TVariant::ByRef(typed)}), S_OK);
    EXPECT_TRUE(typed == TVariant::R8(2.5));
    EXPECT_TRUE(result_ == TVariant::I4(1));

    // A variant variable takes the declared type, whatever it held.
    TVariant anyValue = TVariant::Str(std::string("3"));
    // The text "3" is converted to 3.0 and doubled, and the variable ends up holding a double 6,
    // no longer text.
    ASSERT_EQ(Call(2, DISPATCH_METHOD, {TVariant::ByRefVariant(anyValue)}), S_OK);
    EXPECT_TRUE(anyValue == TVariant::R8(6));

    TVariant name = TVariant::Str(std::string("A1"));
    TVariant on = TVariant::BoolValue(1);
    ASSERT_EQ(Call(7, DISPATCH_METHOD, {TVariant::ByRef(name), TVariant::ByRef(on)}), S_OK);
    EXPECT_TRUE(name == TVariant::Str(std::string("A1!")));
    EXPECT_TRUE(on == TVariant::Bool(false)); // 1 was true

    // A value passed for an [in,out] parameter is used and nothing is written anywhere.
    ASSERT_EQ(Call(2, DISPATCH_METHOD, {TVariant::R8(4)}), S_OK);
    // The argument still holds 4 although the method doubled its own copy to 8.
    EXPECT_TRUE(params_.rgvarg[0] == TVariant::R8(4));
}

TEST_F(DispatchTableTest, VariantBoolOneCountsAsTrue)
{
    ASSERT_EQ(Call(5, DISPATCH_METHOD, {TVariant::BoolValue(1)}), S_OK);
    // The raw 1 that went in comes back as the normal true, -1.
    EXPECT_TRUE(result_ == TVariant::Bool(true));
    ASSERT_EQ(Call(5, DISPATCH_METHOD, {TVariant::BoolValue(0)}), S_OK);
    EXPECT_TRUE(result_ == TVariant::Bool(false));
}

TEST_F(DispatchTableTest, ErrorsOfTheCall)
{
    EXPECT_EQ(Call(99, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    // Kinds the member lacks: a method read as property, a write-only property read, a
    // read-only property written.
    EXPECT_EQ(Call(2, DISPATCH_PROPERTYGET, {TVariant::R8(1)}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(6, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    // The argument count would suit an indexed writer; the call fails because no writing entry
    // exists for id 4.
    EXPECT_EQ(Call(4, DISPATCH_PROPERTYPUT, {TVariant::I4(0), TVariant::Str(BSTR())}),
              DISP_E_MEMBERNOTFOUND);

    EXPECT_EQ(Call(1, DISPATCH_METHOD, {TVariant::I4(1)}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(3, DISPATCH_PROPERTYGET, {TVariant::I4(1)}), DISP_E_BADPARAMCOUNT);

    // The second of two arguments is rgvarg[0].
    EXPECT_EQ(Call(1, DISPATCH_METHOD, {TVariant::I4(1), TVariant::Str(std::string("x"))}),
              DISP_E_TYPEMISMATCH);
    // The error position counts in the reversed array: B was passed last and therefore sits at 0,
    // A at 1.
    EXPECT_EQ(argErr_, 0u);
    // 1e12 exceeds 2147483647, the largest 32-bit integer, and is refused instead of being cut
    // down.
    EXPECT_EQ(Call(1, DISPATCH_METHOD, {TVariant::R8(1e12), TVariant::I4(1)}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr_, 1u);
    // A typed variable of another type cannot receive the value.
    TVariant wrongVariable = TVariant::I4(2);
    EXPECT_EQ(Call(2, DISPATCH_METHOD, {TVariant::ByRef(wrongVariable)}), DISP_E_TYPEMISMATCH);
    // A long could be converted to double on the way in, but the double could not be stored back,
    // so the variable keeps its 2.
    EXPECT_TRUE(wrongVariable == TVariant::I4(2));
}

TEST_F(DispatchTableTest, FailuresBecomeExceptionsWithTheirMessage)
{
    ASSERT_EQ(Call(4, DISPATCH_PROPERTYGET, {TVariant::I4(3)}), DISP_E_EXCEPTION);
    EXPECT_EQ(excep_.scode, E_UNEXPECTED);
    EXPECT_EQ(excep_.bstrDescription, u"List index out of bounds (3)");

    // Clears the record of the first failure, so the text checked next must come from the second.
    excep_ = TExcepInfo();
    ASSERT_EQ(Call(8, DISPATCH_METHOD, {}), DISP_E_EXCEPTION);
    EXPECT_EQ(excep_.scode, E_UNEXPECTED);
    // This text was left by the method through SetErrorInfo and moved into the record, unlike the
    // one above, which came from a thrown exception.
    EXPECT_EQ(excep_.bstrDescription, u"Nothing to do");
    // The error information was taken by the failure it belonged to.
    EXPECT_TRUE(TakeErrorInfo().empty());
}

// Whatever a member lets out stops at the boundary: the host gets an exception answer with the
// message, or "Unknown exception" for one that carries none.
TEST_F(DispatchTableTest, ExceptionsOfEveryKindBecomeExceptionAnswers)
{
    const struct {
        int32_t Kind;
        const char16_t* Description;
    } cases[] = {
        {1, u"Drawing list is empty"}, {2, u"Unknown exception"}, {3, u"Unknown exception"}};
    for (const auto& c : cases) {
        excep_ = TExcepInfo();
        // Starts as success, so if the call threw, the check of the result would fail as well.
        HRESULT hr = S_OK;
        EXPECT_NO_THROW(hr = Call(9, DISPATCH_METHOD, {TVariant::I4(c.Kind)})) << c.Kind;
        EXPECT_EQ(hr, DISP_E_EXCEPTION) << c.Kind;
        EXPECT_EQ(excep_.scode, E_UNEXPECTED) << c.Kind;
        EXPECT_EQ(excep_.bstrDescription, c.Description) << c.Kind;
        EXPECT_TRUE(TakeErrorInfo().empty()) << c.Kind;
    }
}

// The comparison happens in the table's constructor, so a wrong entry shows up when the table is
// built and not at the first call from a host.
TEST_F(DispatchTableTest, ATypedMethodThatDiffersFromItsEntryIsRefused)
{
    using P = TParamType;
    using K = TMemberKind;
    using Table = TDispatchTable<TDispatchProbe>;
    // [in,out] declared but the method takes the value; result type differs; count differs.
    EXPECT_THROW(Table({{{2, "Twice", K::mkMethod, {{"X", P::ptDouble}}, P::ptLong},
                         Bind(&TDispatchProbe::Twice)}}),
                 std::logic_error);
    EXPECT_THROW(Table({{{2, "Twice", K::mkMethod, {{"X", P::ptDouble, true}}, P::ptDouble},
                         Bind(&TDispatchProbe::Twice)}}),
                 std::logic_error);
    EXPECT_THROW(Table({{{1, "Add", K::mkMethod, {{"A", P::ptLong}}, P::ptDouble},
                         Bind(&TDispatchProbe::Add)}}),
                 std::logic_error);
}

} // namespace
} // namespace tarn::test
