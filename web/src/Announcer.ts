// Each Enter's result told to a screen reader: politely for a value, at once for a failed statement; and
// the confirmation of a command that changes nothing on the screen. A new element each time, so that the
// same text after a repeated Enter is told again.
export class Announcer {
  constructor(private readonly polite: HTMLElement, private readonly assertive: HTMLElement) {}

  announce(result: string, message: string): void {
    this.tell(message ? `${result}\u3000${message}` : result, message !== '');
  }

  confirm(text: string): void { this.tell(text, false); }

  private tell(text: string, atOnce: boolean): void {
    const line = document.createElement('p');
    line.textContent = text;
    (atOnce ? this.polite : this.assertive).replaceChildren();
    (atOnce ? this.assertive : this.polite).replaceChildren(line);
  }
}
