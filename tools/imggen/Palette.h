#pragma once

// The colours of the skin: a deep blue-black surface with an electric blue to
// violet accent, light controls on the white dialog bodies.

#include <QColor>

namespace imggen::palette {

inline const QColor kSurfaceTop{0x1d, 0x21, 0x31};
inline const QColor kSurfaceBottom{0x12, 0x14, 0x1e};
inline const QColor kHeaderTop{0x25, 0x2a, 0x3e};
inline const QColor kHeaderBottom{0x1b, 0x1f, 0x2e};
inline const QColor kPanel{0x15, 0x18, 0x24};
inline const QColor kControl{0x2a, 0x2f, 0x42};
inline const QColor kControlHover{0x34, 0x3a, 0x51};
inline const QColor kControlLine{0x41, 0x48, 0x63};

inline const QColor kAccent{0x3d, 0x9b, 0xff};
inline const QColor kAccentBright{0x6c, 0xb8, 0xff};
inline const QColor kAccentDeep{0x27, 0x6a, 0xe0};
inline const QColor kAccentViolet{0x7a, 0x5c, 0xff};

inline const QColor kDanger{0xe5, 0x48, 0x4d};
inline const QColor kDangerDeep{0xb8, 0x33, 0x38};

inline const QColor kGlyph{0xc8, 0xcd, 0xd9};
inline const QColor kGlyphDim{0x8a, 0x91, 0xa3};
inline const QColor kKnob{0xf0, 0xf3, 0xf8};

// Light surfaces: dialog bodies, menus, the tip bubble and the edit field.
inline const QColor kPaper{0xff, 0xff, 0xff};
inline const QColor kPaperTint{0xf3, 0xf6, 0xfa};
inline const QColor kPaperLine{0xc3, 0xcd, 0xdb};
inline const QColor kPaperHover{0xe8, 0xf2, 0xff};
inline const QColor kPaperPress{0xd3, 0xe5, 0xfb};
inline const QColor kInk{0x38, 0x5e, 0x8b};

} // namespace imggen::palette
