// What a file that a command cannot use really is, from its first bytes, so the
// message can say which command reads it ("photo.jpg is a JPEG image, not a
// picture file: zuvenator import reads it").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace frontend::batch {

// The kind of file a command reads.
enum class Wanted { Picture, TextLayer, Ansi, Image };

// Refuses bytes (the whole file, or at least its first 4 KB) that are plainly of
// another kind than `wanted`, naming what they are and the command that reads
// them; returns for what may be of the wanted kind. `file` is the shown name.
void RefuseOtherKind(std::span<const uint8_t> bytes, const std::string& file, Wanted wanted);

// What the first bytes plainly show of an image of a kind no command here
// reads ("a WebP image", "an SVG drawing"), or "" for none.
std::string OtherImageKind(std::span<const uint8_t> bytes);

// The kind the first bytes plainly show (plain text counts as ANSI art), or
// nothing when they show none: an empty file, a program, a TGA image.
std::optional<Wanted> KindOf(std::span<const uint8_t> bytes);

}  // namespace frontend::batch
