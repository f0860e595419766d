/*
 * Tests the control object between a host and its form, over both routes a host can take: typed
 * interface methods and calls by name through IDispatch. Either route ends in the same form, which
 * the control owns from construction on. A form's exception becomes E_UNEXPECTED with its text in
 * the error information on the typed route, and DISP_E_EXCEPTION with a filled record on the
 * other. Reference counts matter as well: they decide how long an event sink is held and when the
 * form is closed and its settings saved.
 */
#include "ControlFixture.h"

#include "control/SirvellaIF_Adv.h"
#include "platform/core/Exception.h"
#include "takeoff/TarnAdvDigifOSM.h"

namespace tarn::test {
namespace {

// A form whose cell kind cannot be read: its exception must reach the host as a failure.
class TFailingCellTypeForm : public TSirvella_IF_Adv {
public:
    std::string GetCellType() override { throw Exception("List index out of bounds (5)"); }
};

// An event sink offering IDispatch and, when asked to, the control's event interface.
class TProbeSink final : public IISirvella_IFEvents {
public:
    explicit TProbeSink(bool offersEvents) : offersEvents_(offersEvents) {}
    // Follows the COM contract: a granted interface is counted for the caller, a refused one sets
    // the pointer to null.
    HRESULT QueryInterface(const std::string& iid, void** object) override
    {
        if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IDispatch) ||
            (offersEvents_ && SameGuid(iid, IID_IISirvella_IFEvents))) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    // Only counts and never deletes, because the sinks live on the test's stack. The count starts
    // at 1 for the test itself, so anything above that is held by the control.
    uint32_t Release() override { return --refs; }
    HRESULT GetIDsOfNames(const std::vector<BSTR>&, std::vector<int32_t>&) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(int32_t, uint16_t, TDispParams&, TVariant*, TExcepInfo*, uint32_t*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    uint32_t refs = 1;

private:
    bool offersEvents_;
};

TEST_F(ControlTest, MembersReachTheFormByIdAndByName)
{
    WriteModule("9.1.6.0");
    ControlRef control(new TISirvella_IF(std::make_unique<TSirvella_IF_Adv>()));
    // The control owns the form now, so this reference is good only while the control lives.
    TSirvella_IF_Adv& form = *control->MainForm();

    // The start-up calls, by name in any case.
    ASSERT_EQ(
        Call(*control, u"installpath", DISPATCH_PROPERTYPUT, {TVariant::Str(InstallFolder())}),
        S_OK);
    // The host passes a double; it is converted to the integer the property declares, as the check
    // of 16 below shows.
    ASSERT_EQ(Call(*control, u"EXCELVERSION", DISPATCH_PROPERTYPUT, {TVariant::R8(16)}), S_OK);
    ASSERT_EQ(Call(*control, u"digitize_setVersion", DISPATCH_METHOD,
                   {TVariant::Str(std::string("7.2.0.1")), TVariant::BoolValue(1)}),
              S_OK);
    EXPECT_EQ(form.fInstallPath, InstallFolder());
    EXPECT_EQ(form.fExcelVersion, 16);

    TVariant result;
    ASSERT_EQ(Call(*control, u"AppFile", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result),
              S_OK);
    EXPECT_TRUE(result == TVariant::Str(InstallFolder() + "libSirvellaXL.so"));
    ASSERT_EQ(Call(*control, u"ExcelVersion", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_TRUE(result == TVariant::I4(16));

    // A VARIANT_BOOL of 1 is true, and true comes back as -1.
    ASSERT_EQ(Call(*control, u"ShowHints", DISPATCH_PROPERTYPUT, {TVariant::BoolValue(1)}), S_OK);
    ASSERT_EQ(Call(*control, u"ShowHints", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_TRUE(result == TVariant::BoolValue(VARIANT_TRUE));

    // A property read with an [in,out] argument: -1 asks for the cell's kind of scale.
    TVariant oldType = TVariant::I4(-1);
    ASSERT_EQ(Call(*control, u"IsSameScaleType", DISPATCH_PROPERTYGET, {TVariant::ByRef(oldType)},
                   &result),
              S_OK);
    EXPECT_TRUE(result == TVariant::Bool(true));
    // The -1 passed in has been replaced by the kind that was found, so the host gets an answer
    // both as result and in its variable.
    EXPECT_TRUE(oldType == TVariant::I4(0));

    // Factory reads the vertical factor; WebShell can only be written.
    ASSERT_EQ(Call(*control, u"Factory", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_TRUE(result == TVariant::R8(form.GetFactorY()));
    // Reading fails although the name is known: the member exists, but only with a writing entry.
    EXPECT_EQ(Call(*control, u"WebShell", DISPATCH_PROPERTYGET, {}, &result),
              DISP_E_MEMBERNOTFOUND);
    ASSERT_EQ(Call(*control, u"WebShell", DISPATCH_PROPERTYPUT, {TVariant::I4(1)}), S_OK);
    // The write acts at once; its effect is visible in what the test's launcher recorded.
    EXPECT_FALSE(launcher_.Opened.empty());

    EXPECT_EQ(Call(*control, u"SRC", DISPATCH_PROPERTYGET, {TVariant::I4(1)}, &result),
              DISP_E_BADPARAMCOUNT);
    // The name lookup fails before anything is invoked, hence a different code from the one for a
    // known member of the wrong kind.
    EXPECT_EQ(Call(*control, u"NoSuchMember", DISPATCH_METHOD, {}), DISP_E_UNKNOWNNAME);
}

TEST_F(ControlTest, TypedMembersConvertStringsAndBooleans)
{
    StartForm();
    // The form is moved out of the fixture into the control, so form_ is empty afterwards and the
    // fixture's cleanup has nothing left to free.
    ControlRef control(new TISirvella_IF(std::move(form_)));
    ASSERT_EQ(control->Set_SRC(u"B4"), S_OK);
    BSTR src;
    ASSERT_EQ(control->Get_SRC(src), S_OK);
    EXPECT_EQ(src, u"B4");
    // Starts as false, so the true checked below must have been written by the call.
    VARIANT_BOOL newCell = VARIANT_FALSE;
    ASSERT_EQ(control->Get_NewCell(newCell), S_OK);
    EXPECT_EQ(newCell, VARIANT_TRUE);
}

TEST_F(ControlTest, AFormExceptionFailsBothPathsWithItsMessage)
{
    WriteModule("9.1.6.0");
    ControlRef control(new TISirvella_IF(std::make_unique<TFailingCellTypeForm>()));

    // The old text has to be gone after the failure, so that a host ignoring the result does not
    // take it for an answer.
    BSTR cellType = u"left over";
    EXPECT_EQ(control->Get_CellType(cellType), E_UNEXPECTED);
    EXPECT_TRUE(cellType.empty());
    // Taking the text also empties the error information before the second route is tried.
    EXPECT_EQ(TakeErrorInfo(), u"List index out of bounds (5)");

    TVariant result;
    TExcepInfo excep;
    // The same failure by name: the message now travels in the exception record and the result
    // code is the one IDispatch uses for exceptions.
    EXPECT_EQ(Call(*control, u"CellType", DISPATCH_PROPERTYGET, {}, &result, &excep),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_UNEXPECTED);
    EXPECT_EQ(excep.bstrDescription, u"List index out of bounds (5)");
}

TEST_F(ControlTest, ManagerDrawingInfoWithoutAManagerFailsWithTheFormsError)
{
    WriteModule("9.1.6.0");
    ControlRef control(new TISirvella_IF(std::make_unique<TSirvella_IF_Adv>()));
    TVariant result;
    TExcepInfo excep;
    // The member and its argument are accepted; the failure comes from the form, and its own text
    // reaches the host.
    EXPECT_EQ(Call(*control, u"ManagerDrawingInfo", DISPATCH_PROPERTYGET, {TVariant::I4(0)},
                   &result, &excep),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_UNEXPECTED);
    EXPECT_EQ(excep.bstrDescription, u"The drawing manager is not open.");
}

TEST_F(ControlTest, EventSinkIsKeptOnlyWhenItOffersTheEventInterface)
{
    WriteModule("9.1.6.0");
    ControlRef control(new TISirvella_IF(std::make_unique<TSirvella_IF_Adv>()));
    // This sink refuses the event interface, so the control keeps neither the pointer nor a
    // reference, and the count stays at 1.
    TProbeSink other(false);
    control->EventSinkChanged(&other);
    EXPECT_EQ(control->Events(), nullptr);
    EXPECT_EQ(other.refs, 1u);

    TProbeSink events(true);
    control->EventSinkChanged(&events);
    EXPECT_EQ(control->Events(), &events);
    // One reference belongs to the test, the other to the control.
    EXPECT_EQ(events.refs, 2u);
    // A sink that does not qualify still ends the previous connection: the old sink is released.
    // The control then holds neither of them, which matters because both sinks are destroyed
    // before it.
    control->EventSinkChanged(&other);
    EXPECT_EQ(control->Events(), nullptr);
    EXPECT_EQ(events.refs, 1u);
}

// Releasing the last reference is the control's close: its form saves the settings then,
// not before, and once. A form that goes without that close (the control's start failed)
// writes nothing: its destruction only frees.
TEST_F(ControlTest, TheLastReleaseClosesTheFormWhichSavesTheSettings)
{
    WriteModule("9.1.6.0");
    // Brings a form to its started state and changes one setting, the second report title, so that
    // a save can be recognised in the file.
    const auto start = [this](TSirvella_IF_Adv& form) {
        form.SetInstallPath(InstallFolder());
        form.SetExcelVersion(16);
        form.digitize_setVersion("7.2.0.1", true);
        form.TarnDigitizer_InterfaceOSM()->ReportTitle2 = "Site:";
        return form.SettingsFile();
    };
    std::string file;
    {
        auto unclosed = std::make_unique<TSirvella_IF_Adv>();
        file = start(*unclosed);
        // Read after the start, so anything the start itself wrote is not mistaken for a save on
        // destruction.
        const std::string before = ReadFile(file);
        unclosed.reset();
        EXPECT_EQ(ReadFile(file), before);
    }

    // Held by a plain pointer and not by ControlRef, because the test makes the last Release
    // itself and a second one would touch a deleted object.
    auto* control = new TISirvella_IF(std::make_unique<TSirvella_IF_Adv>());
    TSirvella_IF_Adv& form = *control->MainForm();
    EXPECT_EQ(start(form), file);
    control->AddRef();
    // The added reference makes two, so this release leaves one and the form stays open with
    // nothing saved.
    EXPECT_EQ(control->Release(), 1u);
    EXPECT_EQ(ReadFile(file).find("Report Title 2=Site:"), std::string::npos);
    // Control and form are gone after this call. From here on only the file name copied earlier
    // may be used.
    EXPECT_EQ(control->Release(), 0u);
    const std::string saved = ReadFile(file);
    EXPECT_NE(saved.find("Report Title 2=Site:\r\n"), std::string::npos);
    // First and last occurrence are at the same place, so the entry was written a single time.
    EXPECT_EQ(saved.find("Report Title 2="), saved.rfind("Report Title 2="));
}

} // namespace
} // namespace tarn::test
