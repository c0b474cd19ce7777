// The console, the splitter bar and the list placed by the engine's layout pass, in twips, 15 to a CSS
// pixel. The page's outer size counts as its client area (between the menu bar and the status bar) plus
// the margins that a desktop window's frame takes, so that the controls fill the client area.
import { Box, Engine, Field, LayoutSizes } from './Engine';

const TwipsPerPixel = 15;
const KeyStep = 150;       // a splitter step from the keyboard, in twips

export class Layout {
  private barTop = 0;  // in twips, as the last pass placed it
  private readonly sizes: LayoutSizes;

  constructor(
    private readonly engine: Engine,
    private readonly client: HTMLElement,
    private readonly console: HTMLElement,
    private readonly bar: HTMLElement,
    private readonly list: HTMLElement,
    private readonly panelShown: () => boolean,
    private readonly refill: () => void,
    private readonly changed: () => void,
  ) {
    this.sizes = engine.layoutSizes();
    bar.addEventListener('pointerdown', (event) => {
      if (event.button === 0) bar.setPointerCapture(event.pointerId);
    });
    bar.addEventListener('pointermove', (event) => {
      if (event.button !== -1) return;  // a button pressed or let go while another is held: not a move
      const top = bar.getBoundingClientRect().top;
      this.drag(event.buttons, (event.clientY - top) * TwipsPerPixel);
    });
    bar.addEventListener('lostpointercapture', () => this.changed());
    // From the keyboard, as a drag by the left button from the bar's lower edge (the list's top) a step
    // up or down: the list grows or shrinks by the step.
    bar.addEventListener('keydown', (event) => {
      const steps: Record<string, number> = { ArrowUp: -1, ArrowDown: 1, PageUp: -5, PageDown: 5 };
      if (!(event.key in steps)) return;
      event.preventDefault();
      if (this.drag(1, this.sizes.barHeight + steps[event.key] * KeyStep)) this.changed();
    });
    addEventListener('resize', () => this.pass());
  }

  outerHeight(): number { return this.client.clientHeight * TwipsPerPixel + this.sizes.listMargin; }
  outerWidth(): number { return this.client.clientWidth * TwipsPerPixel + this.sizes.widthMargin; }

  pass(): void {
    const consoleHeight = this.console.offsetHeight * TwipsPerPixel;
    const placement = this.engine.layout(this.outerHeight(), this.outerWidth(),
      this.engine.settingTwips(Field.ListHeight), this.panelShown(), consoleHeight);
    if (!placement) return;
    place(this.console, placement.console);
    place(this.bar, placement.bar);
    this.barTop = placement.bar.top;
    place(this.list, placement.list);
    this.list.hidden = !placement.listShown;
    const share = Math.round((placement.list.height / Math.max(1, this.outerHeight() - this.sizes.listMargin)) * 100);
    this.bar.setAttribute('aria-valuenow', String(Math.max(0, Math.min(100, share))));
    this.bar.setAttribute('aria-valuetext', `変数画面の高さ ${Math.round(placement.list.height / TwipsPerPixel)} ピクセル`);
    this.refill();
  }

  // True when the drag changed ListHeight.
  private drag(buttons: number, pointerY: number): boolean {
    const height = this.engine.drag(buttons, this.barTop, pointerY, this.outerHeight());
    if (height === null) return false;
    this.engine.setSettingFloat(Field.ListHeight, height);
    this.pass();
    return true;
  }
}

// By edges, so that the bar and the list meet without a gap or an overlap.
function place(element: HTMLElement, box: Box): void {
  const px = (twips: number) => Math.round(twips / TwipsPerPixel);
  element.style.left = `${px(box.left)}px`;
  element.style.top = `${px(box.top)}px`;
  element.style.width = `${px(box.left + box.width) - px(box.left)}px`;
  element.style.height = `${px(box.top + box.height) - px(box.top)}px`;
}
