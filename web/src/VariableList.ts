// The variable list 変数画面: the engine's listing as rows (the rows that changed are rewritten, nothing
// else), one row selected at a time, its text to the status bar, and the pop-up 編集 with コピー.
import { Engine } from './Engine';
import { PopupMenu } from './Menus';

const EmptyRowName = '空の行';

export class VariableList {
  private selected = -1;

  constructor(
    private readonly list: HTMLUListElement,
    private readonly popup: PopupMenu,
    private readonly copy: HTMLButtonElement,
    private readonly showStatus: (text: string) => void,
    private readonly copied: (name: string) => void,
  ) {
    list.addEventListener('click', (event) => {
      const row = (event.target as HTMLElement).closest('li');
      if (row) this.select(Array.prototype.indexOf.call(list.children, row));
    });
    // The right button opens the pop-up on the row already selected, without selecting.
    list.addEventListener('mousedown', (event) => {
      if (event.button === 2) {
        event.preventDefault();
        this.openPopup(event.clientX, event.clientY, false);
      }
    });
    list.addEventListener('contextmenu', (event) => event.preventDefault());
    list.addEventListener('keydown', (event) => this.key(event));
    copy.addEventListener('click', () => {
      this.popup.close();
      void this.copyName();
    });
  }

  refill(engine: Engine): void {
    const change = engine.refillRows();
    if (!change) return;
    const rows = this.list.children;
    while (rows.length > change.newCount) this.list.lastElementChild!.remove();
    const fresh = document.createDocumentFragment();
    for (let i = rows.length; i < change.newCount; ++i) {
      const row = document.createElement('li');
      row.id = `List1-row${i}`;
      row.setAttribute('role', 'option');
      row.setAttribute('aria-selected', 'false');
      fresh.append(row);
    }
    this.list.append(fresh);
    const rewrite = (i: number) => {
      const row = rows[i] as HTMLElement;
      const text = engine.row(i);
      row.textContent = text;
      if (text === '') row.setAttribute('aria-label', EmptyRowName);
      else row.removeAttribute('aria-label');
    };
    for (let i = change.first; i < change.last; ++i) rewrite(i);
    for (let i = Math.min(change.oldCount, change.newCount); i < change.newCount; ++i) rewrite(i);
    this.select(-1);  // every refill leaves no row selected
  }

  private selectedText(): string {
    return this.selected >= 0 ? (this.list.children[this.selected]?.textContent ?? '') : '';
  }

  private select(index: number): void {
    const rows = this.list.children;
    if (this.selected >= 0 && this.selected < rows.length) rows[this.selected].setAttribute('aria-selected', 'false');
    this.selected = index >= 0 && index < rows.length ? index : -1;
    if (this.selected < 0) {
      this.list.removeAttribute('aria-activedescendant');
      return;
    }
    const row = rows[this.selected] as HTMLElement;
    row.setAttribute('aria-selected', 'true');
    this.list.setAttribute('aria-activedescendant', row.id);
    row.scrollIntoView({ block: 'nearest' });
    this.showStatus(this.selectedText());
  }

  private key(event: KeyboardEvent): void {
    const count = this.list.children.length;
    const moves: Record<string, number> = {
      ArrowDown: Math.min(this.selected + 1, count - 1), ArrowUp: Math.max(this.selected - 1, 0),
      Home: 0, End: count - 1,
    };
    if (event.key in moves && count > 0) {
      event.preventDefault();
      this.select(moves[event.key]);
    } else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      event.preventDefault();
      const row = this.selected >= 0 ? this.list.children[this.selected] : this.list;
      const corner = row.getBoundingClientRect();
      this.openPopup(corner.left, this.selected >= 0 ? corner.bottom : corner.top, true);
    }
  }

  private openPopup(x: number, y: number, fromKeyboard: boolean): void {
    this.copy.disabled = this.selectedText() === '';
    this.popup.open(x, y, fromKeyboard && !this.copy.disabled ? this.copy : null, this.list);
  }

  // The name: the row up to its first "=".
  private async copyName(): Promise<void> {
    const row = this.selectedText();
    const name = row.slice(0, row.indexOf('=') < 0 ? row.length : row.indexOf('='));
    try {
      await navigator.clipboard.writeText(name);
    } catch {
      const scratch = document.createElement('textarea');
      scratch.value = name;
      document.body.append(scratch);
      scratch.select();
      document.execCommand('copy');
      scratch.remove();
    }
    this.copied(name);
    this.list.focus();
  }
}
