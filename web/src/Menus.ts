// The menu bar with its access keys (Alt and the underlined letter opens a menu, the letter alone picks an
// item in it), and pop-up menus. A menu closes on Esc, on a click elsewhere and on its command; the focus
// then goes back where it was.

function items(menu: HTMLElement): HTMLButtonElement[] {
  return [...menu.querySelectorAll<HTMLButtonElement>(':scope > button')].filter((b) => !b.hidden);
}

// Arrow keys, Home and End move among the items, Enter and Space run one, a letter runs the item whose
// access key it is.
function moveInMenu(menu: HTMLElement, event: KeyboardEvent): boolean {
  const list = items(menu);
  const current = list.indexOf(document.activeElement as HTMLButtonElement);
  const focusAt = (i: number) => list[(i + list.length) % list.length]?.focus();
  switch (event.key) {
    case 'ArrowDown': focusAt(current + 1); return true;
    case 'ArrowUp': focusAt(current < 0 ? -1 : current - 1); return true;
    case 'Home': focusAt(0); return true;
    case 'End': focusAt(-1); return true;
  }
  if (event.key.length === 1 && !event.ctrlKey && !event.metaKey) {
    const item = list.find((b) => b.dataset.key === event.key.toLowerCase());
    if (item) {
      if (!item.disabled) item.click();
      return true;
    }
  }
  return false;
}

export class PopupMenu {
  private returnFocus: HTMLElement | null = null;

  constructor(private readonly menu: HTMLElement) {
    menu.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' || event.key === 'Tab') {
        event.preventDefault();
        this.close();
      } else if (moveInMenu(menu, event)) {
        event.preventDefault();
      }
    });
    document.addEventListener('mousedown', (event) => {
      if (!menu.hidden && !menu.contains(event.target as Node)) this.close(false);
    }, true);
  }

  open(x: number, y: number, focus: HTMLButtonElement | null, returnFocus: HTMLElement): void {
    this.returnFocus = returnFocus;
    this.menu.hidden = false;
    const width = this.menu.offsetWidth, height = this.menu.offsetHeight;
    this.menu.style.left = `${Math.max(0, Math.min(x, innerWidth - width))}px`;
    this.menu.style.top = `${Math.max(0, Math.min(y, innerHeight - height))}px`;
    if (!focus) this.menu.tabIndex = -1;
    (focus ?? this.menu).focus();
  }

  close(restoreFocus = true): void {
    if (this.menu.hidden) return;
    this.menu.hidden = true;
    if (restoreFocus) this.returnFocus?.focus();
  }
}

export class MenuBar {
  private open: HTMLButtonElement | null = null;
  private returnFocus: HTMLElement | null = null;
  private readonly titles: HTMLButtonElement[];

  // commands: each item's id and what it runs.
  constructor(private readonly bar: HTMLElement, commands: Record<string, () => void>) {
    this.titles = [...bar.querySelectorAll<HTMLButtonElement>('.menu > button')];
    for (const title of this.titles) {
      title.addEventListener('click', () => (this.open === title ? this.close() : this.show(title, false)));
      title.addEventListener('mouseenter', () => { if (this.open && this.open !== title) this.show(title, false); });
      title.addEventListener('keydown', (event) => {
        if (['ArrowDown', 'Enter', ' '].includes(event.key)) {
          event.preventDefault();
          this.show(title, true);
        } else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
          event.preventDefault();
          this.sibling(title, event.key === 'ArrowRight' ? 1 : -1).focus();
        } else if (event.key === 'Escape') {
          event.preventDefault();
          this.close();
        }
      });
    }
    for (const [id, command] of Object.entries(commands)) {
      document.getElementById(id)!.addEventListener('click', () => {
        this.close();
        command();
      });
    }
    for (const menu of bar.querySelectorAll<HTMLElement>('[role="menu"]')) {
      menu.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
          event.preventDefault();
          const title = this.open;
          this.close(false);
          title?.focus();
        } else if (event.key === 'Tab') {
          event.preventDefault();
          this.close();
        } else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
          event.preventDefault();
          if (this.open) this.show(this.sibling(this.open, event.key === 'ArrowRight' ? 1 : -1), true);
        } else if (moveInMenu(menu, event)) {
          event.preventDefault();
        }
      });
    }
    // Alt and an access key from anywhere; F10 to the bar.
    document.addEventListener('keydown', (event) => {
      if (event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
        const title = this.titles.find((t) => t.dataset.key === event.key.toLowerCase() || `Key${t.dataset.key?.toUpperCase()}` === event.code);
        if (title && !document.querySelector('dialog[open]')?.contains(event.target as Node)) {
          event.preventDefault();
          this.show(title, true);
        }
      } else if (event.key === 'F10' && !event.shiftKey && !event.altKey && !event.ctrlKey) {
        event.preventDefault();
        this.rememberFocus();
        this.titles[0].focus();
      }
    });
    document.addEventListener('mousedown', (event) => {
      if (this.open && !bar.contains(event.target as Node)) this.close(false);
    }, true);
  }

  private sibling(title: HTMLButtonElement, step: number): HTMLButtonElement {
    const i = this.titles.indexOf(title);
    return this.titles[(i + step + this.titles.length) % this.titles.length];
  }

  private rememberFocus(): void {
    const active = document.activeElement as HTMLElement | null;
    if (active && !this.bar.contains(active)) this.returnFocus = active;
  }

  private menuOf(title: HTMLButtonElement): HTMLElement {
    return document.getElementById(title.getAttribute('aria-controls')!)!;
  }

  show(title: HTMLButtonElement, focusFirst: boolean): void {
    this.rememberFocus();
    if (this.open && this.open !== title) this.close(false);
    this.open = title;
    title.setAttribute('aria-expanded', 'true');
    const menu = this.menuOf(title);
    menu.hidden = false;
    if (focusFirst) items(menu)[0]?.focus();
  }

  close(restoreFocus = true): void {
    if (this.open) {
      this.open.setAttribute('aria-expanded', 'false');
      this.menuOf(this.open).hidden = true;
      this.open = null;
    }
    if (restoreFocus) this.returnFocus?.focus();
  }
}
