/*
 * Drives the control's COM server through its exported entry points, from class factory to control
 * to unload, and through registration in a registry store kept in the test's own folder. One count
 * of live objects and one lock, both belonging to the server and not to a factory, decide whether
 * the module may be unloaded. The registration tests compare the hive file as text, so order,
 * escaping and leftover keys all matter. Registered values are then read back by the lookups that
 * find the install folder and the class id.
 */
#include "ControlFixture.h"

#include "control/ControlFolders.h"
#include "control/SirvellaIF_Adv.h"
#include "control/com/ComServer.h"

namespace tarn::test {
namespace {

TEST_F(ControlTest, FactoryCreatesTheControlWithItsFormAndCountsLiveObjects)
{
    WriteModule("9.1.6.0");
    // The object count is shared by the whole process, so the answers below only mean something
    // when the test starts with nothing alive.
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    void* object = nullptr;
    EXPECT_EQ(
        DllGetClassObject("{00000000-0000-0000-0000-000000000001}", IID_IClassFactory, &object),
        CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);

    // The class id matches in any case.
    std::string lowerId = CLASS_ISirvella_IF;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : lowerId)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(DllGetClassObject(lowerId, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<IClassFactory*>(object);
    // A factory alone, before it has made any control, already keeps the module loaded.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);

    // The first argument is the outer object of an aggregation. Any non-null pointer is enough to
    // be refused, so the factory passes itself.
    EXPECT_EQ(factory->CreateInstance(factory, IID_IISirvella_IF, &object), CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IISirvella_IF, &object), S_OK);
    // The void pointer holds an IISirvella_IF, so it has to be cast back to that type first.
    // Casting straight to the class would skip the pointer adjustment that a base class may need.
    auto* control = static_cast<TISirvella_IF*>(static_cast<IISirvella_IF*>(object));
    ASSERT_NE(control->MainForm(), nullptr);
    // The control does not offer IClassFactory. The count of 1 checked below also shows that this
    // refused request left no second control alive.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);

    // The lock outlives the factory it was set through: after the release only the control is
    // counted, and the lock is kept apart from that count.
    factory->LockServer(true);
    factory->Release();
    EXPECT_EQ(ComServerObjectCount(), 1);
    control->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // still locked
    // The first factory is gone, so a new one is fetched to take the lock off again.
    ASSERT_EQ(DllGetClassObject(CLASS_ISirvella_IF, IID_IClassFactory, &object), S_OK);
    factory = static_cast<IClassFactory*>(object);
    factory->LockServer(false);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ControlTest, FactoryAnswersAControlThatCannotBeBuiltWithItsMessageAndLetsNothingOut)
{
    // A registration damaged by hand or by a faulty installer: the module path the control
    // reads its install folder from is stored as binary data instead of text.
    WriteFile(HiveFile(), std::string("Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_CLASSES_ROOT\\CLSID\\") +
                              CLASS_ISirvella_IF +
                              "\\InprocServer32]\r\n"
                              "@=hex:2f,00,6f,00,70,00,74,00\r\n\r\n");
    void* object = nullptr;
    ASSERT_EQ(DllGetClassObject(CLASS_ISirvella_IF, IID_IClassFactory, &object), S_OK);
    auto* factory = static_cast<IClassFactory*>(object);
    // Empties the error information first, so the text read further down can only come from this
    // CreateInstance.
    TakeErrorInfo();

    HRESULT hr = S_OK;
    EXPECT_NO_THROW(hr = factory->CreateInstance(nullptr, IID_IISirvella_IF, &object));
    EXPECT_EQ(hr, E_UNEXPECTED);
    // The variable still held the factory's pointer before the call, so null here proves that a
    // failing CreateInstance clears it.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(FromBSTR(TakeErrorInfo()), "Invalid data type for ''");
    // The caller is told through the result alone: no message box.
    EXPECT_TRUE(answers_->Asked().empty());
    EXPECT_TRUE(answers_->Unanswered().empty());
    // The factory counts as a live object too and has to go before the count can reach 0.
    factory->Release();
    // Nothing half built stays alive.
    EXPECT_EQ(ComServerObjectCount(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ControlTest, RegistrationWritesExactlyItsKeysAndUnregistrationRemovesThem)
{
    {
        // Keys of other programs that must survive both.
        TTarnRegistry reg;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(reg.OpenKey("http\\shell\\open\\command", true));
        reg.WriteString("", "\"/usr/bin/firefox\" \"%1\"");
        // The leading backslash starts the path at the root key. Without it the key would be
        // opened below the http key that is current, and the expected text has CLSID at the root.
        ASSERT_TRUE(reg.OpenKey("\\CLSID\\{11111111-2222-3333-4444-555555555555}", true));
        reg.WriteString("", "Other");
        // Same type library id as the control's but another version, so unregistering may remove
        // only the 1.0 branch and has to leave the shared parent key in place.
        ASSERT_TRUE(reg.OpenKey("\\TypeLib\\{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}\\2.0", true));
        reg.WriteString("", "SirvellaXL");
    }
    // Writes the hive to disk, since the comparisons work on the file and not on the store in
    // memory.
    ASSERT_TRUE(TRegistryStore::Instance().Hive(HKEY_CLASSES_ROOT)->Flush());
    const std::string before = ReadFile(HiveFile());
    // Guards the last comparison of the test, which would prove nothing if both texts were empty.
    ASSERT_FALSE(before.empty());

    const std::string module = InstallFolder() + "libSirvellaXL.so";
    ASSERT_EQ(RegisterControlServer(module), S_OK);
    const std::string p = module;
    // The whole file is compared. Parent keys come before their children and are listed even
    // without values, names sort without regard to case (http stands between CLSID and
    // SirvellaXL), and quotes inside a value are escaped.
    EXPECT_EQ(
        ReadFile(HiveFile()),
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\CLSID]\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{11111111-2222-3333-4444-555555555555}]\r\n"
        "@=\"Other\"\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}]\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}\\Control]\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\CLSID\\{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}\\InprocServer32]"
        "\r\n"
        "@=\"" +
            p +
            "\"\r\n"
            "\"ThreadingModel\"=\"Apartment\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\CLSID\\{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}\\ProgID]\r\n"
            "@=\"SirvellaXL.ISirvella_IF\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\CLSID\\{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}\\TypeLib]\r\n"
            "@=\"{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\CLSID\\{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}\\Version]\r\n"
            "@=\"1.0\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\http]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\http\\shell]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\http\\shell\\open]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]\r\n"
            "@=\"\\\"/usr/bin/firefox\\\" \\\"%1\\\"\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\SirvellaXL.ISirvella_IF]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\SirvellaXL.ISirvella_IF\\CLSID]\r\n"
            "@=\"{6F2B8C41-3D9A-4E57-9B1C-5A7E0D2F8C63}\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\TypeLib]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\TypeLib\\{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\TypeLib\\{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}\\1.0]\r\n"
            "@=\"SirvellaXL\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\TypeLib\\{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}\\1.0\\409]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\TypeLib\\{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}\\1.0\\409\\win64]"
            "\r\n"
            "@=\"" +
            p +
            "\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\TypeLib\\{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}\\2.0]\r\n"
            "@=\"SirvellaXL\"\r\n"
            "\r\n");

    // Registering again changes nothing.
    const std::string registered = ReadFile(HiveFile());
    ASSERT_EQ(RegisterControlServer(module), S_OK);
    EXPECT_EQ(ReadFile(HiveFile()), registered);

    ASSERT_EQ(UnregisterControlServer(), S_OK);
    // Equal byte for byte: the keys registration added are gone, while CLSID, TypeLib and the
    // library's 2.0 version remain because other entries need them.
    EXPECT_EQ(ReadFile(HiveFile()), before);
}

TEST_F(ControlTest, InstallPathAndClassIdAreReadBackThroughTheRegistration)
{
    WriteModule("9.1.6.0");
    ASSERT_EQ(RegisterControlServer(InstallFolder() + "libSirvellaXL.so"), S_OK);
    // The folder is derived from the registered module path by dropping the file name; the
    // separator at its end stays.
    EXPECT_EQ(RegisteredInstallPath(CLASS_ISirvella_IF), InstallFolder());
    EXPECT_EQ(MakeForm().fInstallPath, InstallFolder());
    EXPECT_EQ(CLSIDFromProgID("sirvellaxl.isirvella_if"), CLASS_ISirvella_IF);

    ASSERT_EQ(UnregisterControlServer(), S_OK);
    // With the registration gone both lookups answer empty text and not an error.
    EXPECT_EQ(RegisteredInstallPath(CLASS_ISirvella_IF), "");
    EXPECT_EQ(CLSIDFromProgID("SirvellaXL.ISirvella_IF"), "");
}

TEST_F(ControlTest, DllRegisterServerNamesTheLoadedModule)
{
    // No path is passed in, so the server has to find out itself which module it was loaded from.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::string module = ControlModulePath();
    ASSERT_FALSE(module.empty());
    TTarnRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(
        reg.OpenKeyReadOnly(std::string("CLSID\\") + CLASS_ISirvella_IF + "\\InprocServer32"));
    EXPECT_EQ(reg.ReadString(""), module);
    reg.CloseKey();
    // False asks for removal, which has to undo what DllRegisterServer wrote.
    ASSERT_EQ(DllInstall(false, u""), S_OK);
    EXPECT_FALSE(reg.KeyExists(std::string("\\CLSID\\") + CLASS_ISirvella_IF));
}

} // namespace
} // namespace tarn::test
