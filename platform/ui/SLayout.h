#pragma once

#include "platform/ui/SGeometry.h"

#include <string_view>

namespace SOUI {

class SWindow;

// One coordinate of a "pos" attribute.
struct SPosItem {
    enum Ref {
        FromNear, // "12": from the parent's left or top content edge
        FromFar,  // "-12", "-0": from the parent's right or bottom content edge
        PrevFar,  // "[12": from the previous sibling's right or bottom edge
        PrevNear, // "{12": from the previous sibling's left or top edge
        NextNear, // "]12": from the next sibling's left or top edge
        NextFar,  // "}12": from the next sibling's right or bottom edge
        Size,     // "@12": third and fourth items only: width or height
    };
    Ref ref = FromNear;
    int value = 0;
};

// A size given by "size", "width" or "height".
enum SizeMode : int {
    SIZE_UNSPECIFIED = -3,
    SIZE_MATCH_PARENT = -2, // "-2": the parent's content extent
    SIZE_WRAP_CONTENT = -1, // "-1": the window's desired size
};

// Gravity: where a window sits across a box's axis.
enum Gravity : int { GRAVITY_UNSET = -1, GRAVITY_NEAR = 0, GRAVITY_CENTER = 1, GRAVITY_FAR = 2 };

// How a window lays out its children ("layout" attribute).
enum class LayoutKind { Anchor, HBox, VBox };

// The layout attributes a window carries for its parent's layout.
//
// "pos" holds two or four comma-separated items (blanks around them are
// ignored). With two items they are the left and top edge and the size comes
// from "size" (default: the desired size); with four they are left, top,
// right and bottom, where "@n" as third or fourth item is a width or height.
// "size" is "w,h" with -1 for the desired size and -2 for the parent's
// content extent; "width" and "height" set one of them. In an "hbox" or
// "vbox" parent "pos" is ignored: children follow one another along the axis
// with the gaps "extend_left/top/right/bottom" ("extend" sets all four),
// "weight" shares the free space along the axis, and "layout_gravity"
// overrides the parent's "gravity" across it. Numbers may carry "px" or
// "dp" (one device pixel each).
struct SLayoutParam {
    int posCount = 0;
    SPosItem pos[4];
    int width = SIZE_UNSPECIFIED;
    int height = SIZE_UNSPECIFIED;
    float weight = 0;
    int layoutGravity = GRAVITY_UNSET;
    CRect extend;

    // Anchors the window at these distances inside its parent's content
    // edges, as "pos" "l,t,-r,-b" does.
    void SetInsets(const CRect& insets);
    // Takes the layout attributes above (through a table of the names);
    // false for other names or bad values.
    [[nodiscard]] bool SetAttribute(std::string_view name, std::string_view value);
};

// Parses "pos"; false (and `param` unchanged) unless it holds 2 or 4 items.
[[nodiscard]] bool ParsePos(std::string_view value, SLayoutParam& param);
// Parses "x,y" / "l,t,r,b" integer lists (blanks and "px"/"dp" allowed).
// Returns the number of values read, or 0 when any item is not a number or
// lies beyond +-text::kMaxCoordinate.
int ParseIntList(std::string_view value, int* out, int maxCount);
// Which value counts ParseRect takes: one value sets all four edges, four
// are left, top, right and bottom, and (RectForms::OneTwoFour) two are the
// left and right, then the top and bottom edge.
enum class RectForms { OneTwoFour, OneFour };
// Parses an "l,t,r,b" rectangle; false (and `out` unchanged) for another
// count or a bad number.
[[nodiscard]] bool ParseRect(std::string_view value, CRect& out, RectForms forms = RectForms::OneTwoFour);
// "left"/"top" 0, "center"/"middle" 1, "right"/"bottom" 2; GRAVITY_UNSET otherwise.
int ParseGravity(std::string_view value);

// Places the children of `parent` inside its content rectangle (client
// rectangle less padding) by the parent's layout kind and lays out each
// child's own children.
void LayoutChildren(SWindow& parent);
// The extent the children of `parent` need, padding included, when `parent`
// sizes itself to its content.
CSize MeasureChildren(SWindow& parent);

} // namespace SOUI
