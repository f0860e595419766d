#include "platform/pdf/PdfFontCollection.h"

namespace tarn {

namespace {

bool EndsWithVertical(const std::string& name)
{
    return name.size() >= 2 && name.compare(name.size() - 2, 2, "-V") == 0;
}

TPdfFontInfo ReadFontInfo(const TPdfObject& font)
{
    TPdfFontInfo info;
    info.Subtype = font.Key("Subtype").NameValue();
    info.IsType3 = info.Subtype == "Type3";
    if (info.IsType3) {
        TPdfObject matrix = font.Key("FontMatrix");
        if (matrix.Count() == 6)
            for (int i = 0; i < 6; ++i)
                info.FontMatrix[i] = matrix.Item(i).Number();
        info.FontMatrixScale = info.FontMatrix[0] * 1000.0;
    }
    if (info.Subtype == "Type0") {
        TPdfObject encoding = font.Key("Encoding");
        std::string cmapName =
            encoding.IsName() ? encoding.NameValue() : encoding.Key("CMapName").NameValue();
        info.IsVertical = EndsWithVertical(cmapName);
    }
    return info;
}

} // namespace

bool TPdfFontCollection::LoadFont(const TPdfObject& font)
{
    // A font read before is known by its object number: asking the document whether an
    // object is a dictionary costs far more than the look-up, and a page selects its fonts
    // again and again.
    const int number = font.ObjectNumber();
    if (number > 0) {
        if (auto it = byObjectNumber_.find(number); it != byObjectNumber_.end()) {
            current_ = &it->second;
            return true;
        }
    }
    if (!font.IsDictionary())
        return false;
    if (number > 0) {
        current_ = &byObjectNumber_.emplace(number, ReadFontInfo(font)).first->second;
    } else {
        direct_ = ReadFontInfo(font);
        current_ = &direct_;
    }
    return true;
}

} // namespace tarn
