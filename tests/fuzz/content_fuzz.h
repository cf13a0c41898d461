#pragma once
// One fuzz input through one content reader. The input is a kind on the first line (scene,
// template, sound, texture, icon, icon-largest, animation, material, ad, script, font) and the file's bytes
// after it. Bad input must end in an exception (the game's clear error); a crash, a sanitizer
// report or a hang is a finding. Shared by the libFuzzer target and the corpus test.
#include <cstddef>
#include <cstdint>

namespace pradera::fuzz {

int FuzzContent(const std::uint8_t* data, std::size_t size);

}  // namespace pradera::fuzz
