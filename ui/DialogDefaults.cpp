/*
 * Copies a dialog's fixed description onto the form and its position saver.
 */
#include "ui/DialogDefaults.h"

#include "widgets/FormPosSaver.h"
#include "widgets/dlgAdvBaseNP.h"

namespace tarn {

void ApplyDialogDefaults(TdlgAdvBaseNP& form, const TDialogDefaults& defaults)
{
    form.setObjectName(defaults.Name);
    form.setWindowTitle(defaults.Caption);
    form.resize(defaults.Width, defaults.Height);
    form.PosSaver->DefaultWidth = defaults.Width;
    form.PosSaver->DefaultHeight = defaults.Height;
    // An empty section or key leaves the form's own setting untouched, so a caller's choice is not
    // overwritten with nothing.
    if (!defaults.Section.empty())
        form.SetINISection(defaults.Section);
    if (!defaults.RegKey.empty())
        form.SetRegKey(defaults.RegKey);
}

} // namespace tarn
