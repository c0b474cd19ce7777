// The page's way into the engine and the cores: plain C functions over one Page, texts passed as UTF-8
// through the Page's input and output buffers. Plain functions rather than embind: the page calls a
// dozen of them with numbers and byte buffers, which needs no binding library in the module.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "Calc.h"
#include "ConsoleEnter.h"
#include "Layout.h"
#include "ListingRows.h"
#include "NumberText.h"
#include "Settings.h"
#include "SizeBoxFilter.h"

namespace {

// The variables as clears found them, by number, for undo to bring back. The console's undo history keeps
// its last 100 steps at least, so the oldest beyond twice that are let go.
constexpr size_t SnapshotsKept = 200;

// What the page owns: its one engine, the snapshots of its clears, the list's rows, and the texts passed
// either way.
struct Page {
    Calc Engine;
    std::deque<std::pair<uint32_t, Calc::VariableSnapshot>> Snapshots;
    uint32_t LastSnapshot = 0;
    ListingRows Rows;
    ListingRows::Change RowsChange;
    std::string In, Out;
    size_t KeepCharacters = 0;
    std::string Written, Status;
    float Placement[13] = {};
};

constexpr double NoNumber = std::numeric_limits<double>::quiet_NaN();

// The console's line i, asked of the page, which writes its UTF-8 into buffer and gives the byte count;
// a count beyond capacity asks for a larger buffer.
EM_JS(size_t, PageLineAt, (size_t index, char* buffer, size_t capacity), {
    return Module["lineAt"](index, buffer, capacity);
});

std::string LineAt(size_t index) {
    std::string line(64, '\0');
    for (;;) {
        const size_t length = PageLineAt(index, line.data(), line.size());
        if (length <= line.size()) {
            line.resize(length);
            return line;
        }
        line.resize(length);
    }
}

// The empty text when memory is too short to copy it: no exception may leave the module.
size_t Output(Page* page, std::string_view text) {
    try {
        page->Out.assign(text);
    } catch (const std::bad_alloc&) {
        page->Out.clear();
    }
    return page->Out.size();
}

std::string_view Input(const Page* page, size_t length) { return std::string_view(page->In).substr(0, length); }

SettingValue& Field(int index) { return ProgramSettings.*SettingFields[static_cast<size_t>(index)].field; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Page* korvane_page_new() { return new (std::nothrow) Page(); }

// A buffer of at least size bytes for the next text given to the page; null when memory is short.
EMSCRIPTEN_KEEPALIVE char* korvane_input(Page* page, size_t size) {
    try {
        if (page->In.size() < size) page->In.resize(size);
        return page->In.data();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

EMSCRIPTEN_KEEPALIVE const char* korvane_output(const Page* page) { return page->Out.data(); }

// Enter in a console of lineCount lines and documentLength UTF-16 units: 0 the key inserts its line
// break, 1 clear, 2 a result written (korvane_enter_keep, korvane_enter_text), -1 memory was short.
EMSCRIPTEN_KEEPALIVE int korvane_enter(Page* page, size_t lineCount, size_t documentLength) {
    try {
        const EnterAction action = DecideEnter(lineCount, documentLength, LineAt);
        if (action.Kind == EnterKind::LineBreakOnly) return 0;
        if (action.Kind == EnterKind::Clear) return 1;
        const std::string number = NumberText(page->Engine.MCalculation(action.Statement));
        page->KeepCharacters = action.KeepCharacters;
        page->Written = ResultAppendix(number) + '\n';  // the key's own line break with it
        page->Status = action.Statement + " = " + number;
        return 2;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

EMSCRIPTEN_KEEPALIVE size_t korvane_enter_keep(const Page* page) { return page->KeepCharacters; }

// 0 what replaces the console after the kept characters, 1 the status text, 2 the engine's message, 3 the
// engine's out-of-memory message (for a line too large to reach the engine).
EMSCRIPTEN_KEEPALIVE size_t korvane_enter_text(Page* page, int which) {
    if (which == 0) return Output(page, page->Written);
    if (which == 1) return Output(page, page->Status);
    if (which == 2) return Output(page, page->Engine.ErrorMessage());
    return Output(page, OutOfMemoryMessage);
}

EMSCRIPTEN_KEEPALIVE void korvane_clear(Page* page) { page->Engine.Class_Initialize(); }

// The variables kept for korvane_snapshot_restore under the number returned; 0 when memory was short.
EMSCRIPTEN_KEEPALIVE uint32_t korvane_snapshot_take(Page* page) {
    try {
        page->Snapshots.emplace_back(page->LastSnapshot + 1, page->Engine.TakeSnapshot());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (page->Snapshots.size() > SnapshotsKept) page->Snapshots.pop_front();
    return ++page->LastSnapshot;
}

// 1 when the snapshot was still kept and the engine holds its variables again.
EMSCRIPTEN_KEEPALIVE int korvane_snapshot_restore(Page* page, uint32_t number) {
    for (const auto& [kept, snapshot] : page->Snapshots) {
        if (kept != number) continue;
        try {
            page->Engine.RestoreSnapshot(snapshot);
            return 1;
        } catch (const std::bad_alloc&) {
            page->Engine.Class_Initialize();  // a store half made is no state to leave
            return 0;
        }
    }
    return 0;
}

// The statement in the input buffer, evaluated as the console evaluates a cleaned line.
EMSCRIPTEN_KEEPALIVE double korvane_calculate(Page* page, size_t length) {
    return page->Engine.MCalculation(Input(page, length));
}

EMSCRIPTEN_KEEPALIVE size_t korvane_number_text(Page* page, double value) { return Output(page, NumberText(value)); }

// The list's rows from the engine's listing; what changed is read with korvane_rows_change.
EMSCRIPTEN_KEEPALIVE int korvane_rows_refill(Page* page) {
    try {
        page->RowsChange = page->Rows.Refresh(page->Engine);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// 0 first changed row, 1 the row after the last changed one, 2 rows before, 3 rows now.
EMSCRIPTEN_KEEPALIVE size_t korvane_rows_change(const Page* page, int which) {
    const ListingRows::Change& c = page->RowsChange;
    return which == 0 ? c.First : which == 1 ? c.Last : which == 2 ? c.OldCount : c.NewCount;
}

EMSCRIPTEN_KEEPALIVE size_t korvane_row(Page* page, size_t row) { return Output(page, page->Rows.Row(row)); }

// The settings: defaults when the browser keeps none of them, else the kept ones (korvane_setting_text
// before this), then repaired so that the page can apply them.
EMSCRIPTEN_KEEPALIVE void korvane_settings_start(int anyKept) {
    if (!anyKept) ProgramSettings = DefaultSettings();
    RepairForStartup(ProgramSettings);
}

EMSCRIPTEN_KEEPALIVE void korvane_settings_clear() { ProgramSettings = Settings(); }

EMSCRIPTEN_KEEPALIVE size_t korvane_setting_key(Page* page, int index) {
    return Output(page, SettingFields[static_cast<size_t>(index)].key);
}

EMSCRIPTEN_KEEPALIVE size_t korvane_setting_form(Page* page, int index) {
    try {
        return Output(page, TextForm(Field(index)));
    } catch (const std::bad_alloc&) {
        return Output(page, "");
    }
}

EMSCRIPTEN_KEEPALIVE int32_t korvane_setting_colour(int index) { return AsColour(Field(index)); }

EMSCRIPTEN_KEEPALIVE float korvane_setting_twips(int index) { return AsTwips(Field(index)); }

EMSCRIPTEN_KEEPALIVE double korvane_setting_number(int index) { return AsNumber(Field(index)).value_or(NoNumber); }

EMSCRIPTEN_KEEPALIVE void korvane_setting_set_text(Page* page, int index, size_t length) {
    try {
        Field(index) = std::string(Input(page, length));
    } catch (const std::bad_alloc&) {
        Field(index) = std::monostate();  // unset, which start-up repairs like any unusable value
    }
}

EMSCRIPTEN_KEEPALIVE void korvane_setting_set_whole(int index, double value) {
    Field(index) = static_cast<int64_t>(value);
}

EMSCRIPTEN_KEEPALIVE void korvane_setting_set_float(int index, float value) { Field(index) = value; }

EMSCRIPTEN_KEEPALIVE int korvane_size_key_passes(int code) { return SizeBoxKeyPasses(static_cast<int16_t>(code)); }

EMSCRIPTEN_KEEPALIVE int korvane_valid_font_size(Page* page, size_t length) {
    return IsValidFontSize(Input(page, length));
}

EMSCRIPTEN_KEEPALIVE size_t korvane_step_font_size(Page* page, size_t length, int direction) {
    try {
        return Output(page, SteppedFontSize(Input(page, length), direction));
    } catch (const std::bad_alloc&) {
        return Output(page, Input(page, length));
    }
}

// The layout pass in twips: 0 when it stops; else the console's, the bar's and the list's left, top, width
// and height, then 1 when the list is shown, read with korvane_placement.
EMSCRIPTEN_KEEPALIVE int korvane_layout(Page* page, float H, float W, float listHeight, int panelShown,
                                        float consoleHeight) {
    const auto placement = LayoutControls({H, W, listHeight, panelShown != 0, consoleHeight});
    if (!placement) return 0;
    float* out = page->Placement;
    for (const TwipsBox& box : {placement->Console, placement->Bar, placement->List}) {
        *out++ = box.Left;
        *out++ = box.Top;
        *out++ = box.Width;
        *out++ = box.Height;
    }
    *out = placement->ListShown ? 1 : 0;
    return 1;
}

EMSCRIPTEN_KEEPALIVE float korvane_placement(const Page* page, int index) { return page->Placement[index]; }

// The pass's fixed sizes in twips, so that the page counts its outer size as the pass does: 0 the bar's
// height, 1 the width margin, 2 the list margin.
EMSCRIPTEN_KEEPALIVE float korvane_layout_size(int which) {
    return which == 0 ? BarHeight : which == 1 ? WidthMargin : ListMargin;
}

// The ListHeight a drag gives, or NaN when it changes nothing.
EMSCRIPTEN_KEEPALIVE double korvane_drag(int buttons, float barTop, float pointerY, float H) {
    const auto height = DragListHeight(buttons, barTop, pointerY, H);
    return height ? static_cast<double>(*height) : NoNumber;
}

}  // extern "C"
