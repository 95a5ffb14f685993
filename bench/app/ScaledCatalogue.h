#pragma once

#include "board/SoundCatalogue.h"

#include <span>

// The synthetic boards of the start-up benchmark: velkor-jt6 built with a
// sound table of JT6_BOARD_SCALE times the built-in sounds in place of its
// own (ScaledCatalogue.cpp defines SoundCatalogue's functions, so the
// linker takes them instead of the board library's). Each tab holds its
// built-in sounds that many times over, each copy with a caption of its own
// ("<caption> 2", "<caption> 3", ...) and the built-in clip. The ids start at
// kScaledFirstId, clear of every id of the main window, tab after tab.

inline constexpr int kScaledFirstId = 10000;

// The five built-in categories (BuiltInCatalogue.cpp).
std::span<const SoundCategory> BuiltInCategories();
// The built-in lookups of a clip.
const SOUI::ResourceEntry* BuiltInFindClip(const SOUI::ResourcePack& pack, std::string_view resourceName);
std::span<const unsigned char> BuiltInClipBytes(const SOUI::ResourcePack& pack, std::string_view resourceName);
