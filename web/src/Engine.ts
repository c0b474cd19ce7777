// The WebAssembly module of the engine and the cores, and the one Page it holds for this page.
// Texts cross as UTF-8 through the Page's buffers; what the functions mean is said in web/wasm/Bindings.cpp.

interface Exports {
  HEAPU8: Uint8Array;
  lineAt?: (index: number, buffer: number, capacity: number) => number;
  _korvane_page_new(): number;
  _korvane_input(page: number, size: number): number;
  _korvane_output(page: number): number;
  _korvane_enter(page: number, lineCount: number, documentLength: number): number;
  _korvane_enter_keep(page: number): number;
  _korvane_enter_text(page: number, which: number): number;
  _korvane_clear(page: number): void;
  _korvane_snapshot_take(page: number): number;
  _korvane_snapshot_restore(page: number, snapshot: number): number;
  _korvane_calculate(page: number, length: number): number;
  _korvane_number_text(page: number, value: number): number;
  _korvane_rows_refill(page: number): number;
  _korvane_rows_change(page: number, which: number): number;
  _korvane_row(page: number, row: number): number;
  _korvane_settings_start(anyKept: number): void;
  _korvane_settings_clear(): void;
  _korvane_setting_key(page: number, index: number): number;
  _korvane_setting_form(page: number, index: number): number;
  _korvane_setting_colour(index: number): number;
  _korvane_setting_twips(index: number): number;
  _korvane_setting_number(index: number): number;
  _korvane_setting_set_text(page: number, index: number, length: number): void;
  _korvane_setting_set_whole(index: number, value: number): void;
  _korvane_setting_set_float(index: number, value: number): void;
  _korvane_size_key_passes(code: number): number;
  _korvane_valid_font_size(page: number, length: number): number;
  _korvane_step_font_size(page: number, length: number, direction: number): number;
  _korvane_layout(page: number, H: number, W: number, listHeight: number, shown: number, consoleHeight: number): number;
  _korvane_placement(page: number, index: number): number;
  _korvane_layout_size(which: number): number;
  _korvane_drag(buttons: number, barTop: number, pointerY: number, H: number): number;
}

export const enum EnterKind { LineBreakOnly = 0, Clear = 1, Evaluate = 2, OutOfMemory = -1 }

export interface EnterResult {
  kind: EnterKind;
  keep: number;      // UTF-16 units of the console kept as they are
  written: string;   // what replaces the rest: the result line and the key's line break
  status: string;    // the cleaned line, " = " and the value
  message: string;   // the engine's message, "" when none
}

export interface Box { left: number; top: number; width: number; height: number }
export interface Placement { console: Box; bar: Box; list: Box; listShown: boolean }
export interface LayoutSizes { barHeight: number; widthMargin: number; listMargin: number }
export interface RowsChange { first: number; last: number; oldCount: number; newCount: number }

// The settings in the order of config.ini.
export const enum Field {
  WindowColor1, FontColor1, FontSize1, WindowColor2, FontColor2, FontSize2,
  ListViewFlag, ListHeight, WindowX, WindowY, WindowWidth, WindowHeight,
}
export const FieldCount = 12;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Engine {
  private constructor(private readonly m: Exports, private readonly page: number) {}

  static async load(moduleUrl: string): Promise<Engine> {
    const factory = (await import(moduleUrl)).default as (o: object) => Promise<Exports>;
    const m = await factory({ locateFile: (name: string) => new URL(name, new URL(moduleUrl, location.href)).href });
    const page = m._korvane_page_new();
    if (!page) throw new Error('the engine could not start');
    return new Engine(m, page);
  }

  // Writes text into the page's input buffer; its byte length, or -1 when the module's memory is short.
  private put(text: string): number {
    const bound = text.length * 3;
    const at = this.m._korvane_input(this.page, bound);
    if (!at) return -1;
    return encoder.encodeInto(text, this.m.HEAPU8.subarray(at, at + bound)).written;
  }

  private out(length: number): string {
    const at = this.m._korvane_output(this.page);
    return decoder.decode(this.m.HEAPU8.subarray(at, at + length));
  }

  // Enter in a console of lineCount lines and documentLength UTF-16 units; lineAt(i) gives line i.
  enter(lineCount: number, documentLength: number, lineAt: (i: number) => string): EnterResult {
    this.m.lineAt = (index, buffer, capacity) => {
      const line = lineAt(index);
      const { read, written } = encoder.encodeInto(line, this.m.HEAPU8.subarray(buffer, buffer + capacity));
      return read === line.length ? written : line.length * 3;
    };
    const kind = this.m._korvane_enter(this.page, lineCount, documentLength) as EnterKind;
    const result: EnterResult = { kind, keep: 0, written: '', status: '', message: '' };
    if (kind === EnterKind.OutOfMemory) result.message = this.out(this.m._korvane_enter_text(this.page, 3));
    if (kind !== EnterKind.Evaluate) return result;
    result.keep = this.m._korvane_enter_keep(this.page) >>> 0;
    result.written = this.out(this.m._korvane_enter_text(this.page, 0));
    result.status = this.out(this.m._korvane_enter_text(this.page, 1));
    result.message = this.out(this.m._korvane_enter_text(this.page, 2));
    return result;
  }

  clear(): void { this.m._korvane_clear(this.page); }

  // The variables kept under a number for restoreVariables; 0 when memory was short.
  takeVariables(): number { return this.m._korvane_snapshot_take(this.page) >>> 0; }
  // False when the snapshot is no longer kept.
  restoreVariables(snapshot: number): boolean { return this.m._korvane_snapshot_restore(this.page, snapshot) !== 0; }

  // A statement as MCalculation takes it: its value, its number text and its message.
  calculate(statement: string): { value: number; text: string; message: string } {
    const length = this.put(statement);
    const value = length < 0 ? 0 : this.m._korvane_calculate(this.page, length);
    const text = this.out(this.m._korvane_number_text(this.page, value));
    return { value, text, message: this.out(this.m._korvane_enter_text(this.page, length < 0 ? 3 : 2)) };
  }

  // The variable list's rows from the engine; null when memory was short.
  refillRows(): RowsChange | null {
    if (!this.m._korvane_rows_refill(this.page)) return null;
    const c = (which: number) => this.m._korvane_rows_change(this.page, which) >>> 0;
    return { first: c(0), last: c(1), oldCount: c(2), newCount: c(3) };
  }

  row(index: number): string { return this.out(this.m._korvane_row(this.page, index)); }

  settingKey(field: Field): string { return this.out(this.m._korvane_setting_key(this.page, field)); }
  settingText(field: Field): string { return this.out(this.m._korvane_setting_form(this.page, field)); }
  settingColour(field: Field): number { return this.m._korvane_setting_colour(field); }
  settingTwips(field: Field): number { return this.m._korvane_setting_twips(field); }
  settingNumber(field: Field): number | null {
    const n = this.m._korvane_setting_number(field);
    return Number.isNaN(n) ? null : n;
  }
  setSettingText(field: Field, text: string): void {
    const length = this.put(text);
    if (length >= 0) this.m._korvane_setting_set_text(this.page, field, length);
  }
  setSettingWhole(field: Field, value: number): void { this.m._korvane_setting_set_whole(field, value); }
  setSettingFloat(field: Field, value: number): void { this.m._korvane_setting_set_float(field, value); }
  // kept: the texts the browser keeps, by field; none kept gives the defaults.
  startSettings(kept: Map<Field, string>): void {
    this.m._korvane_settings_clear();
    for (const [field, text] of kept) this.setSettingText(field, text);
    this.m._korvane_settings_start(kept.size > 0 ? 1 : 0);
  }

  sizeKeyPasses(code: number): boolean { return this.m._korvane_size_key_passes(code) !== 0; }
  validFontSize(text: string): boolean {
    const length = this.put(text);
    return length >= 0 && this.m._korvane_valid_font_size(this.page, length) !== 0;
  }

  // What a spinner's arrow writes into a size box showing shown.
  stepFontSize(shown: string, direction: number): string {
    const length = this.put(shown);
    return length < 0 ? shown : this.out(this.m._korvane_step_font_size(this.page, length, direction));
  }

  layout(H: number, W: number, listHeight: number, shown: boolean, consoleHeight: number): Placement | null {
    if (!this.m._korvane_layout(this.page, H, W, listHeight, shown ? 1 : 0, consoleHeight)) return null;
    const v = (i: number) => this.m._korvane_placement(this.page, i);
    const box = (i: number): Box => ({ left: v(i), top: v(i + 1), width: v(i + 2), height: v(i + 3) });
    return { console: box(0), bar: box(4), list: box(8), listShown: v(12) !== 0 };
  }

  layoutSizes(): LayoutSizes {
    const size = (which: number) => this.m._korvane_layout_size(which);
    return { barHeight: size(0), widthMargin: size(1), listMargin: size(2) };
  }

  // The ListHeight a drag gives, or null when it changes nothing.
  drag(buttons: number, barTop: number, pointerY: number, H: number): number | null {
    const height = this.m._korvane_drag(buttons, barTop, pointerY, H);
    return Number.isNaN(height) ? null : height;
  }
}
