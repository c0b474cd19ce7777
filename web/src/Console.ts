// The console 数式画面: Enter evaluates the line the engine's console core chooses and writes its result
// line, Esc empties the console. Only the end of the text changes, as one edit that undo takes back.
import { Engine, EnterKind, EnterResult } from './Engine';

// The line breaks of the text, counted for the core, which asks for lines by number.
function lineCount(text: string): number {
  if (text === '') return 0;
  let count = 1;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) ++count;
  return count;
}

// Line i of text of count lines, found from the end upwards, where the core starts reading.
function linesFromEnd(text: string, count: number): (i: number) => string {
  let index = count - 1;
  let end = text.length;
  const startOf = (lineEnd: number) => (lineEnd === 0 ? 0 : text.lastIndexOf('\n', lineEnd - 1) + 1);
  let start = startOf(end);
  return (i: number) => {
    if (i > index) {  // never asked for by the core, which reads upwards; found from the top if it were
      index = count - 1;
      end = text.length;
      start = startOf(end);
    }
    for (; index > i; --index) {
      end = start - 1;
      start = startOf(end);
    }
    return text.slice(start, end);
  };
}

// Replaces text[from, end) by replacement as the user's own edit where the browser allows, so that undo
// takes it back.
function replaceEnd(box: HTMLTextAreaElement, from: number, replacement: string): void {
  box.setSelectionRange(from, box.value.length);
  const edited = replacement === ''
    ? document.execCommand('delete')
    : document.execCommand('insertText', false, replacement);
  if (!edited) box.setRangeText(replacement, from, box.value.length, 'end');
}

export class Console {
  constructor(
    private readonly box: HTMLTextAreaElement,
    private readonly engine: () => Engine | null,
    private readonly evaluated: (result: EnterResult) => void,
    private readonly clear: () => void,
  ) {
    box.addEventListener('keydown', (event) => this.key(event));
  }

  empty(): void {
    if (this.box.value === '') return;
    this.box.focus();
    replaceEnd(this.box, 0, '');
  }

  private key(event: KeyboardEvent): void {
    if (event.isComposing || event.keyCode === 229) return;  // the key belongs to the input method
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      this.empty();
    } else if (event.key === 'Enter') {
      this.enter(event);
    }
  }

  private enter(event: KeyboardEvent): void {
    const engine = this.engine();
    if (!engine) {
      event.preventDefault();  // nothing is lost: the line waits for the engine
      return;
    }
    const text = this.box.value;
    const count = lineCount(text);
    const result = engine.enter(count, text.length, linesFromEnd(text, count));
    if (result.kind === EnterKind.LineBreakOnly) return;  // the box inserts its own line break
    event.preventDefault();
    if (result.kind === EnterKind.Clear) {
      this.clear();
      return;
    }
    if (result.kind === EnterKind.Evaluate) this.write(text, result);
    this.evaluated(result);
  }

  // Only what differs is written: a result written again unchanged touches nothing.
  private write(text: string, result: EnterResult): void {
    const old = text.slice(result.keep);
    let same = 0;
    while (same < old.length && same < result.written.length && old[same] === result.written[same]) ++same;
    if (same < old.length || same < result.written.length) {
      replaceEnd(this.box, result.keep + same, result.written.slice(same));
    } else {
      this.box.setSelectionRange(text.length, text.length);
    }
    this.box.scrollTop = this.box.scrollHeight;  // the caret, at the end, in view
  }
}
