// The files the batch commands read and write: whole inputs read with a size
// limit, outputs written through a temporary file, and the program's own
// picture (.ZUV) and text-layer (.ZTX) files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "core/text_layer.h"
#include "formats/zuv.h"
#include "frontend/batch/file_kinds.h"

namespace frontend::batch {

using formats::zuv::Canvas;
using formats::zuv::kCanvasHeight;
using formats::zuv::kCanvasWidth;

// "-": standard input as an input, standard output as an output.
bool IsStandardStream(const std::filesystem::path& file);

// The whole file, read through one descriptor without ever waiting; refuses
// what is missing, unreadable, not a plain file or longer than `limit` bytes (a
// long one plainly of another kind than `wanted` is named for what it is).
// Standard input ("-") is read the same way, once, and may be a pipe.
std::vector<uint8_t> ReadInput(const std::filesystem::path& file, size_t limit, Wanted wanted);

// Replaces the file with these bytes, or leaves it as it was; "-" writes them
// to standard output.
void WriteOutput(const std::filesystem::path& file, std::span<const uint8_t> bytes);

// The file's name with another extension ("ART.ZUV" -> "ART.ANS"): written in
// small letters when the file's own extension is.
std::filesystem::path WithExtension(const std::filesystem::path& file, std::string_view extension);

// A .ZUV picture: any image of the program's picture files that fits where the
// program draws it; what lies right of the Canvas is left out, and Canvas
// pixels the image does not cover are 0.
Canvas ReadPicture(const std::filesystem::path& file);
// Exactly the bytes the program's own save writes for this Canvas.
std::vector<uint8_t> PictureFileBytes(const Canvas& canvas);

// A .ZTX text layer into rows 1..75 (the rest of the layer is left alone).
void ReadTextLayer(const std::filesystem::path& file, core::TextLayer& layer);
std::vector<uint8_t> TextLayerFileBytes(const core::TextLayer& layer);

// The name of a file as the messages show it ("-" as "standard input").
std::string Shown(const std::filesystem::path& file);

}  // namespace frontend::batch
