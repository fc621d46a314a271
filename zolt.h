// The zolt library: include this one header to use all of it.
#pragma once

#include "core/dialogs.h"
#include "core/end_run.h"
#include "core/image.h"
#include "core/io_error.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/pointer_state.h"
#include "core/rgb565.h"
#include "core/startup.h"
#include "core/strings.h"
#include "core/version.h"
#include "display/frame_timer.h"
#include "display/keys.h"
#include "display/present.h"
#include "display/window.h"
#include "draw/line_walk.h"
#include "draw/lines.h"
#include "draw/pixels.h"
#include "draw/shapes.h"
#include "draw/spans.h"
#include "files/bigfile.h"
#include "files/io_messages.h"
#include "files/load_file.h"
#include "files/search_path.h"
#include "images/colour_ops.h"
#include "images/glyph_source.h"
#include "images/pcx.h"
#include "images/pcx_writer.h"
#include "images/pointer.h"
#include "images/scale_rotate.h"
#include "images/sprite_blits.h"
#include "images/sprite_file.h"
#include "platform/executable_folder.h"
#include "platform/message_box.h"
#include "platform/os.h"
#include "text/font.h"
#include "text/text_drawing.h"
#include "text/text_settings.h"

namespace zolt {

// Runs every module's start-up in order. Call it once, first thing in main.
void StartLibrary();

}  // namespace zolt
