// Between the page objects as the page model and the package hold them
// (plain records) and the editable views on the page panel.
#pragma once

#include "package/FolxPackage.h"
#include "pagemodel/PageObject.h"
#include "views/PageObjectView.h"

#include <optional>

class QGraphicsScene;

namespace document {

// The views of `objects`, in their order, items of `panel`: a text block
// over the object's edit, or a picture view that owns the object's file.
views::ViewList makeViews(pagemodel::PageObjects&& objects, QGraphicsScene* panel);

// What a save stores of `view`: its exportRect, rotation, and its text as
// RTF or its picture file. Views of other kinds give nothing.
std::optional<package::SavedObject> savedObject(const views::PageObjectView& view);

}  // namespace document
