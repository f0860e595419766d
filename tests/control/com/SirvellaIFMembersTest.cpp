/*
 * Checks the member table returned by IISirvella_IFMembers against a written-out list. MemberText
 * turns a table entry into one line of text, with TypeText spelling its types, and the first test
 * compares these lines with kExpectedMembers position by position. The second test looks at the
 * table as a whole: its set of dispatch ids, the place of property writers next to their readers,
 * and the lookup of ids by name. A member added, moved or retyped in the interface needs the same
 * change in kExpectedMembers, and a new id also changes the numbers in the second test.
 */
#include "control/com/SirvellaXL_TLB.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarn::test {
namespace {

// The interface in vtable order: dispatch id and name | kind | parameters | result.
const char* const kExpectedMembers[] = {
    "203 digitize_Area | method | Area: double [in,out] | long",
    "204 digitize_ContLen | method | Length: double [in,out] | long",
    "205 digitize_Count | method | Count: double [in,out] | long",
    "206 digitize_OpenDwgFile | method | - | VARIANT_BOOL",
    "207 digitize_BrowseDwgFile | method | - | VARIANT_BOOL",
    "210 digitize_OpenRefFile | method | - | VARIANT_BOOL",
    "211 digitize_BrowseRefFile | method | - | VARIANT_BOOL",
    "212 digitize_Print | method | - | long",
    "213 digitize_Scale | method | - | long",
    "214 digitize_SecLen | method | Length: double [in,out] | long",
    "215 digitize_Setup | method | - | long",
    "216 digitize_Test | method | - | VARIANT_BOOL",
    "217 digitize_ChangeScale | method | iUnits: long; sScale: BSTR; sScaleY: BSTR; fFactor: "
    "double; fFactorY: double | double",
    "226 Append | method | SRC: BSTR; DwgData: BSTR | -",
    "227 Clear | method | - | -",
    "228 CopyImage | method | ImageIndex: long | -",
    "231 Load | method | DwgData: BSTR | -",
    "240 Print_Append | method | DwgData: BSTR | -",
    "241 Print_Initiate | method | - | -",
    "242 Print_Setup | method | - | -",
    "246 digitize_ChangeStyle | method | Style: long [in,out] | -",
    "252 IsSameDrawingType | method | OldType: long [in,out] | VARIANT_BOOL",
    "254 IsSirvellaCell | method | DwgData: BSTR; DrawingNo: long [in,out]; CellScale: BSTR "
    "[in,out]; FactorString: BSTR [in,out]; CellType: BSTR [in,out]; NewCell: VARIANT_BOOL "
    "[in,out] | VARIANT_BOOL",
    "255 UpdateCheck | method | - | -",
    "257 ReplaceDrawing | method | - | VARIANT_BOOL",
    "258 digitize_SelectDrawing | method | Drawing: long [in,out] | VARIANT_BOOL",
    "262 digitize_HelpAbout | method | - | -",
    "263 digitize_setVersion | method | Version: BSTR; Use_XLAM: VARIANT_BOOL | -",
    "264 AppFile | property read | - | BSTR",
    "264 AppFile | property write | Value: BSTR | -",
    "265 HelpFile | property read | - | BSTR",
    "265 HelpFile | property write | Value: BSTR | -",
    "266 InstallPath | property read | - | BSTR",
    "266 InstallPath | property write | Value: BSTR | -",
    "291 CellType | property read | - | BSTR",
    "290 CellScale | property read | - | BSTR",
    "220 LineColor | property read | - | OLE_COLOR",
    "219 Factor | property read | - | double",
    "209 DrawingData | property read | - | BSTR",
    "209 DrawingData | property write | Value: BSTR | -",
    "201 SRC | property read | - | BSTR",
    "201 SRC | property write | Value: BSTR | -",
    "202 digitize_ManageDrawings | method | NewCell: VARIANT_BOOL | VARIANT_BOOL",
    "218 VisibleDrawingIndex | property read | - | long",
    "218 VisibleDrawingIndex | property write | Value: long | -",
    "223 PathData | property read | - | BSTR",
    "223 PathData | property write | Value: BSTR | -",
    "224 DrawingInfo | property read | DrawingNo: long | BSTR",
    "224 DrawingInfo | property write | DrawingNo: long; Value: BSTR | -",
    "225 DrawingCount | property read | - | long",
    "230 ManagerDrawingInfo | property read | DrawingNo: long | BSTR",
    "230 ManagerDrawingInfo | property write | DrawingNo: long; Value: BSTR | -",
    "232 ManagerDrawingCount | property read | - | long",
    "233 Manager_Initiate | method | - | -",
    "234 Manager_Terminate | method | - | -",
    "235 ManagerPathData | property read | - | BSTR",
    "235 ManagerPathData | property write | Value: BSTR | -",
    "236 ApplyDefaults | method | - | -",
    "237 DefaultData | property read | - | BSTR",
    "237 DefaultData | property write | Value: BSTR | -",
    "238 VisibleDescription | property read | Index: long | BSTR",
    "239 VisibleDrawingName | property read | Index: long | BSTR",
    "243 VisibleFullDrawingName | property read | Index: long | BSTR",
    "245 CellStyle | property read | - | long",
    "247 NewCell | property read | - | VARIANT_BOOL",
    "221 ShowHints | property read | - | VARIANT_BOOL",
    "221 ShowHints | property write | Value: VARIANT_BOOL | -",
    "222 DefaultHeader | property read | - | BSTR",
    "222 DefaultHeader | property write | Value: BSTR | -",
    "208 Hidden | property read | DrawingNo: long | VARIANT_BOOL",
    "248 FastMode | property read | - | VARIANT_BOOL",
    "249 VisibleDrawingCount | property read | - | long",
    "250 UpdateRequired | property read | - | VARIANT_BOOL",
    "251 AbsoluteDrawingIndex | property read | - | long",
    "253 DrawingListItemChange | property read | - | VARIANT_BOOL",
    "256 NewProject | method | - | -",
    "259 Units | property read | - | long",
    "260 ClearCells | method | - | -",
    "261 AbsoluteFullDrawingName | property read | Index: long | BSTR",
    "267 Factory | property read | - | double",
    "268 Scale | property read | - | BSTR",
    "269 ScaleY | property read | - | BSTR",
    "270 CellsLoaded | method | - | -",
    "271 FactorString | property read | - | BSTR",
    "272 LastTakeoffInfo | property read | - | BSTR",
    "272 LastTakeoffInfo | property write | Value: BSTR | -",
    "244 ExcelVersion | property read | - | long",
    "244 ExcelVersion | property write | Value: long | -",
    "273 AutomaticConversion | property read | - | VARIANT_BOOL",
    "274 IsSameScaleType | property read | OldType: long [in,out] | VARIANT_BOOL",
    "275 WebShell | property write | Value: long | -",
    "276 XRefSearchPaths | property read | DrawingNo: long | BSTR",
    "276 XRefSearchPaths | property write | DrawingNo: long; Value: BSTR | -",
    "277 ResetTabletAction | method | - | -",
    "278 AddSelectedCell | method | SRC: BSTR | -",
};

// Gives a type the spelling used in kExpectedMembers. The switch has no default branch, so a
// compiler that warns about unhandled enumerators can point here when TParamType grows.
std::string TypeText(TParamType type)
{
    switch (type) {
    // A member without a result has this type, which is why the line for Clear ends in "| -".
    case TParamType::ptNone:
        return "-";
    case TParamType::ptLong:
        return "long";
    case TParamType::ptDouble:
        return "double";
    case TParamType::ptBSTR:
        return "BSTR";
    case TParamType::ptBool:
        return "VARIANT_BOOL";
    case TParamType::ptColor:
        return "OLE_COLOR";
    }
    // Reached only by a value outside the cases above. No expected line contains "?", so such a
    // type makes the comparison fail.
    return "?";
}

// Builds the four fields of an expected line: id with name, kind, parameters, result. Id 228 with
// one long parameter ImageIndex and no result becomes "228 CopyImage | method | ImageIndex: long |
// -".
std::string MemberText(const TMemberInfo& m)
{
    // Indexed by the numeric value of TMemberKind, so the words must stay in the order of the
    // enumeration, counted from 0. A kind beyond the third would read past the array.
    static const char* const kKinds[] = {"method", "property read", "property write"};
    std::string params;
    for (const TParamInfo& p : m.params) {
        // The separator goes in front of each parameter but the first, so the list does not end in
        // one.
        if (!params.empty())
            params += "; ";
        params += p.name + ": " + TypeText(p.type) + (p.inOut ? " [in,out]" : "");
    }
    // An empty parameter list is written as "-", like a missing result, so a line keeps its four
    // fields whatever the member looks like.
    return std::to_string(m.dispId) + " " + m.name + " | " + kKinds[static_cast<int>(m.kind)] +
           " | " + (params.empty() ? "-" : params) + " | " + TypeText(m.result);
}

TEST(SirvellaIFMembersTest, TableFollowsTheInterfaceEntryByEntry)
{
    const std::vector<TMemberInfo>& members = IISirvella_IFMembers().Members();
    // The list has 95 rows: 79 ids, 16 of which appear twice, as reader and writer. A different
    // length ends the test here, because the loop below uses one index for both lists. A comma
    // lost between two rows is caught as well, since the compiler would join the two strings into
    // one.
    ASSERT_EQ(members.size(), std::size(kExpectedMembers));
    // Place counts as much as content: a caller bound to the vtable finds a member by its
    // position, so two entries that only changed places are reported too.
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(MemberText(members[i]), kExpectedMembers[i]) << "vtable entry " << i;
}

TEST(SirvellaIFMembersTest, DispatchIdsAndTheirShapes)
{
    const std::vector<TMemberInfo>& members = IISirvella_IFMembers().Members();
    // A set, because the reader and the writer of a property share one id and must count once.
    std::set<int32_t> ids;
    for (const TMemberInfo& m : members)
        ids.insert(m.dispId);
    // Ids 201 to 278 without 229 make 77; 290 and 291 bring the total to 79.
    EXPECT_EQ(ids.size(), 79u);
    // The set is sorted, so its first and last elements are the lowest and the highest id.
    EXPECT_EQ(*ids.begin(), 201);
    EXPECT_EQ(*ids.rbegin(), 291);
    EXPECT_EQ(ids.count(229), 0u);

    // A property's reader comes before its writer, right after it.
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].kind == TMemberKind::mkPropertyPut && members[i].name != "WebShell") {
            // With i at 0 the unsigned i - 1 would wrap to a huge index, so the test ends before
            // that. WebShell is exempt from the rule because it can only be written and has no
            // reader in front of it.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(members[i - 1].name, members[i].name);
            EXPECT_EQ(members[i - 1].kind, TMemberKind::mkPropertyGet);
        }

    std::vector<int32_t> found;
    // Names are matched without regard to case. The assertion ends the test when the lookup fails,
    // so found[0] is not read from an empty result.
    ASSERT_EQ(IISirvella_IFMembers().GetIDsOfNames({u"FACTORY"}, found), S_OK);
    EXPECT_EQ(found[0], 267);
    ASSERT_EQ(IISirvella_IFMembers().GetIDsOfNames({u"webshell"}, found), S_OK);
    EXPECT_EQ(found[0], 275);
    // Factory and FactorString begin with the same letters, so 219 shows that the whole name is
    // compared and not just its beginning.
    ASSERT_EQ(IISirvella_IFMembers().GetIDsOfNames({u"factor"}, found), S_OK);
    EXPECT_EQ(found[0], 219);
}

} // namespace
} // namespace tarn::test
