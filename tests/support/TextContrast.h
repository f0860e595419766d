// Whether the texts of a window can be read, measured on a grab of the window as a person sees
// it: in the rectangle where a text is drawn, the commonest colour is the background, and the
// text must have pixels of a clear contrast against it (the WCAG contrast ratio). Text black on
// black, or light grey on white, has none.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tarn::test {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
inline double RelativeLuminance(const QColor& color)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// 1 for equal luminances, 21 for black on white.
inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text that differs clearly from its background: the WCAG's least contrast for text (large
// text) and for the parts of controls. The selected item of Qt's own lists, white on its
// highlight blue, has 3.5; light grey on white (2.4) and black on black (1) have less.
constexpr double kReadableContrast = 3;
// Text drawn in the rectangle has at least this many pixels of its full colour (the dots of "..."
// have few).
constexpr int kReadablePixels = 2;

struct TTextContrast {
    QColor Background;
    // The strongest contrast of a pixel against the background.
    double Best = 1;
    // Pixels that reach kReadableContrast.
    int ReadablePixels = 0;
};

inline TTextContrast MeasureText(const QImage& image, const QRect& area)
{
    TTextContrast result;
    const QRect r = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    if (counts.empty())
        return result;
    const auto common = std::max_element(counts.begin(), counts.end(),
                                         [](auto& a, auto& b) { return a.second < b.second; });
    result.Background = QColor::fromRgb(common->first);
    for (const auto& [rgb, count] : counts) {
        const double ratio = ContrastRatio(QColor::fromRgb(rgb), result.Background);
        result.Best = std::max(result.Best, ratio);
        if (ratio >= kReadableContrast)
            result.ReadablePixels += count;
    }
    return result;
}

// One text a window shows: a name for messages and the rectangle of the window where it is
// drawn.
struct TShownText {
    std::string Name;
    QRect Area;
};

// The part of `local` (in `widget`'s coordinates) that `window` shows, in `window`'s
// coordinates; empty when none is shown.
inline QRect ShownArea(QWidget& window, QWidget& widget, const QRect& local)
{
    const QRect visible = local.intersected(widget.visibleRegion().boundingRect());
    if (visible.isEmpty())
        return {};
    return QRect(widget.mapTo(&window, visible.topLeft()), visible.size());
}

inline std::string TextName(const QWidget& widget, const QString& text)
{
    const QString name = widget.objectName().isEmpty() ? QString(widget.metaObject()->className())
                                                       : widget.objectName();
    return (name + " \"" + text + "\"").toStdString();
}

// Every text of the window that a person can read now: enabled labels, captions of buttons
// (check and radio buttons without their indicator), tabs, combo boxes, edits and the items of
// lists and grids.
// Frames are left out of the rectangles where a control draws one around its text.
// Disabled controls are left out: their grey is meant to recede.
inline std::vector<TShownText> ShownTexts(QWidget& window)
{
    std::vector<TShownText> texts;
    const auto add = [&](QWidget& w, const QString& text, const QRect& local) {
        if (text.trimmed().isEmpty() || !w.isVisible() || !w.isEnabled())
            return;
        if (const QRect area = ShownArea(window, w, local); !area.isEmpty())
            texts.push_back({TextName(w, text), area});
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            add(*label, label->text(), label->contentsRect());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            add(*box, box->text(),
                box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            add(*radio, radio->text(),
                radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(*button, button->text(), button->rect().adjusted(3, 3, -3, -3));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    add(*tabs, tabs->tabText(i), tabs->tabRect(i).adjusted(4, 4, -4, -3));
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            add(*combo, combo->currentText(),
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, combo));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            add(*edit, edit->text(), edit->rect().adjusted(3, 3, -3, -3));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
                for (int col = 0; col < model.columnCount(view->rootIndex()); ++col) {
                    const QModelIndex index = model.index(row, col, view->rootIndex());
                    add(*view->viewport(), index.data().toString(), view->visualRect(index));
                }
        }
    }
    return texts;
}

// The texts of the grab that cannot be read, with their measures.
inline std::vector<std::string> UnreadableTexts(const QImage& grab,
                                                const std::vector<TShownText>& texts)
{
    std::vector<std::string> unreadable;
    for (const TShownText& text : texts) {
        const TTextContrast c = MeasureText(grab, text.Area);
        if (c.ReadablePixels < kReadablePixels)
            unreadable.push_back(text.Name + " on " + c.Background.name().toStdString() +
                                 ", best contrast " + std::to_string(c.Best));
    }
    return unreadable;
}

} // namespace tarn::test
