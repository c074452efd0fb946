// The text layer's cell record and table are a file format of their own; the
// program holds them under these names.
#pragma once

#include "formats/text_layer.h"

namespace core {

using ::formats::CellParts;
using ::formats::DecodeCell;
using ::formats::EncodeCell;
using ::formats::kLayerCols;
using ::formats::kLayerRows;
using ::formats::kZtxBytes;
using ::formats::TextCell;
using ::formats::TextLayer;

}  // namespace core
