// The console 数式画面: Enter evaluates the line the engine's console core chooses and writes its result
// line, Esc empties the console. Only the end of the text changes, as one edit that undo takes back; the
// undo of a clear brings back its variables too.
//
// The text lives in the editor's own model, a tree of lines, and only the lines in view are in the
// document: a line is found by number and an edit at the end is written without the browser laying out
// the whole text again, which a text box does on every edit (625 ms an Enter at 100,000 lines).
import {
  history, historyKeymap, insertNewline, invertedEffects, isolateHistory, redo, standardKeymap, undo,
} from '@codemirror/commands';
import { EditorSelection, EditorState, Prec, StateEffect, Transaction } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';
import { Engine, EnterKind, EnterResult } from './Engine';

// Plain text as a text box shows it: the page's font, the caret in the text's colour, no frame of its own.
const plainText = EditorView.theme({
  '&': { height: '100%' },
  '&.cm-focused': { outline: 'none' },
  '.cm-scroller': { fontFamily: 'inherit', lineHeight: '1.35', overflowY: 'scroll', overflowX: 'hidden' },
  '.cm-content': { padding: '2px 0', caretColor: 'currentColor' },
  '.cm-line': { padding: '0 4px' },
});

// A clear's undo step carries the number of the engine's snapshot of the variables it cleared: undone it
// brings them back, redone it clears them again.
const variablesCleared = StateEffect.define<number>();
const variablesRestored = StateEffect.define<number>();
const clearsUndone = invertedEffects.of((tr) => tr.effects.flatMap((effect) => {
  if (effect.is(variablesCleared)) return [variablesRestored.of(effect.value)];
  if (effect.is(variablesRestored)) return [variablesCleared.of(effect.value)];
  return [];
}));

export class Console {
  private readonly view: EditorView;

  constructor(
    frame: HTMLElement,
    private readonly engine: () => Engine | null,
    private readonly evaluated: (result: EnterResult) => void,
    private readonly clear: () => void,
    private readonly variablesChanged: () => void,
  ) {
    this.view = new EditorView({
      parent: frame,
      state: EditorState.create({
        extensions: [
          Prec.highest(EditorView.domEventHandlers({
            keydown: (event) => this.key(event),
            // Focus from Tab or a script finds the browser's caret at the text's start; the editor puts
            // its own back only a moment later, and keys typed in between would land at the start.
            focus: (_event, view) => view.focus(),
          })),
          history(),
          clearsUndone,
          EditorView.updateListener.of((update) => update.transactions.forEach((tr) => this.undoneOrRedone(tr))),
          // Undo and redo as a text box has them; not the selection-only steps, whose Ctrl+U is the browser's.
          keymap.of([...standardKeymap, ...historyKeymap.filter(({ run }) => run === undo || run === redo)]),
          EditorView.lineWrapping,
          plainText,
          EditorView.contentAttributes.of({
            // An explicit tabindex, so that checkers too see a focusable element in the scrolled region.
            id: 'Text1', tabindex: '0', 'aria-label': '数式画面', 'aria-describedby': 'Text1-help',
            spellcheck: 'false', autocorrect: 'off', autocapitalize: 'off', translate: 'no',
          }),
        ],
      }),
    });
    this.offerTextBoxSurface();
  }

  focus(): void { this.view.focus(); }

  // A new font size changes the lines' heights, which the console measures only when told.
  restyled(): void { this.view.requestMeasure(); }

  // Empties the console; with the number of a snapshot of the variables, its undo brings them back.
  empty(variables = 0): void {
    if (this.view.state.doc.length === 0 && !variables) return;
    this.view.focus();
    this.replaceEnd(0, '', variables ? [variablesCleared.of(variables)] : []);
  }

  // The variables as an undone or a redone clear leaves them.
  private undoneOrRedone(tr: Transaction): void {
    const engine = this.engine();
    if (!engine) return;
    let changed = false;
    for (const effect of tr.effects) {
      if (effect.is(variablesRestored)) {
        changed = engine.restoreVariables(effect.value) || changed;
      } else if (effect.is(variablesCleared) && tr.isUserEvent('redo')) {
        engine.clear();
        changed = true;
      }
    }
    if (changed) this.variablesChanged();
  }

  // Scripts read and set the console as they would a text box: its value and its selection.
  private offerTextBoxSurface(): void {
    const view = this.view;
    const selection = () => view.state.selection.main;
    Object.defineProperties(view.contentDOM, {
      value: {
        get: () => view.state.doc.toString(),
        set: (text: string) => view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: String(text) } }),
      },
      selectionStart: { get: () => selection().from },
      selectionEnd: { get: () => selection().to },
      setSelectionRange: {
        value: (start: number, end: number) => {
          const length = view.state.doc.length;
          const at = (n: number) => Math.max(0, Math.min(length, Math.trunc(n) || 0));
          view.dispatch({ selection: EditorSelection.single(at(start), at(end)), scrollIntoView: true });
        },
      },
    });
  }

  // True when the key was the console's own.
  private key(event: KeyboardEvent): boolean {
    if (event.isComposing || event.keyCode === 229) return false;  // the key belongs to the input method
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    if (event.key === 'Escape') {
      event.preventDefault();
      this.empty();
      return true;
    }
    if (event.key !== 'Enter') return false;
    event.preventDefault();
    this.enter();
    return true;
  }

  private enter(): void {
    const engine = this.engine();
    if (!engine) return;  // nothing is lost: the line waits for the engine
    const doc = this.view.state.doc;
    const count = doc.length === 0 ? 0 : doc.lines;
    const result = engine.enter(count, doc.length, (i) => doc.line(i + 1).text);
    if (result.kind === EnterKind.LineBreakOnly) {
      insertNewline(this.view);
      return;
    }
    if (result.kind === EnterKind.Clear) {
      this.clear();
      return;
    }
    if (result.kind === EnterKind.Evaluate) this.write(result);
    this.evaluated(result);
  }

  // Only what differs is written: a result written again unchanged touches nothing.
  private write(result: EnterResult): void {
    const doc = this.view.state.doc;
    const old = doc.sliceString(result.keep);
    let same = 0;
    while (same < old.length && same < result.written.length && old[same] === result.written[same]) ++same;
    if (same < old.length || same < result.written.length) {
      this.replaceEnd(result.keep + same, result.written.slice(same));
    } else {
      this.view.dispatch({ selection: { anchor: doc.length }, scrollIntoView: true });
    }
  }

  // Replaces the text from `from` to the end as one undo step, the caret after it and in view.
  private replaceEnd(from: number, replacement: string, effects: StateEffect<unknown>[] = []): void {
    this.view.dispatch({
      changes: { from, to: this.view.state.doc.length, insert: replacement },
      effects,
      selection: { anchor: from + replacement.length },
      scrollIntoView: true,
      annotations: isolateHistory.of('full'),
      userEvent: 'input',
    });
  }
}
