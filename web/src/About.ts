// The about box バージョン情報: the name and version, closed by OK (Enter), Esc or the close box.
export class AboutDialog {
  private loaded = false;

  constructor(private readonly dialog: HTMLDialogElement) {
    const hide = () => dialog.close();
    dialog.querySelector('#Form3-Command1')!.addEventListener('click', hide);
    dialog.querySelector('.close')!.addEventListener('click', () => {
      this.loaded = false;
      hide();
    });
    dialog.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' || (event.key === 'Enter' && !(event.target instanceof HTMLButtonElement))) {
        event.preventDefault();
        hide();
      }
    });
  }

  show(): void {
    if (!this.loaded) {
      this.dialog.querySelector('#Form3-Label1')!.textContent = 'Korvane ver1.1';
      this.loaded = true;
    }
    if (!this.dialog.open) this.dialog.show();
    this.dialog.querySelector<HTMLButtonElement>('#Form3-Command1')!.focus();
  }
}
