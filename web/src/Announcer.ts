// Each Enter's result told to a screen reader: politely for a value, at once for a failed statement. A new
// element each time, so that the same text after a repeated Enter is told again.
export class Announcer {
  constructor(private readonly polite: HTMLElement, private readonly assertive: HTMLElement) {}

  announce(result: string, message: string): void {
    const region = message ? this.assertive : this.polite;
    const other = message ? this.polite : this.assertive;
    const line = document.createElement('p');
    line.textContent = message ? `${result}\u3000${message}` : result;
    other.replaceChildren();
    region.replaceChildren(line);
  }
}
