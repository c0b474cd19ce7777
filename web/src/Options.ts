// The options dialog オプション: the colours and font sizes of the console and of the list, applied to the
// settings and the page on 設定, thrown away on ｷｬﾝｾﾙ or the close box. Modeless: the page stays usable.
import { Engine, Field } from './Engine';

const SwatchFields: Record<string, Field> = {
  Picture1: Field.WindowColor1, Picture2: Field.FontColor1, Picture3: Field.WindowColor2, Picture4: Field.FontColor2,
};

// Colours are RGB integers with red in the low byte.
export function cssColour(colour: number): string {
  const hex = (n: number) => n.toString(16).padStart(2, '0');
  return `#${hex(colour & 255)}${hex((colour >> 8) & 255)}${hex((colour >> 16) & 255)}`;
}

function colourNumber(css: string): number {
  const rgb = parseInt(css.slice(1), 16);
  return ((rgb >> 16) & 255) | (rgb & 0xff00) | ((rgb & 255) << 16);
}

// The two groups' controls, as the desktop dialog names them.
interface Group { frame: string; caption: string; parts: Record<string, string> }
const Groups: Group[] = [
  { frame: 'Frame2', caption: '数式画面', parts: { backgroundButton: 'Command3', background: 'Picture1', textButton: 'Command4',
    text: 'Picture2', label: 'Label1', size: 'Text1-size', spinner: 'UpDown1' } },
  { frame: 'Frame1', caption: '変数画面', parts: { backgroundButton: 'Command5', background: 'Picture3', textButton: 'Command6',
    text: 'Picture4', label: 'Label2', size: 'Text2-size', spinner: 'UpDown2' } },
];

// A group from the page's template: ids, the buttons' swatches and the Japanese names put in.
function buildGroup(dialog: HTMLDialogElement, group: Group): void {
  const template = dialog.querySelector<HTMLTemplateElement>('#OptionsGroup')!;
  const fieldset = (template.content.cloneNode(true) as DocumentFragment).firstElementChild as HTMLFieldSetElement;
  fieldset.id = group.frame;
  fieldset.querySelector('legend')!.textContent = group.caption;
  for (const element of fieldset.querySelectorAll<HTMLElement>('[data-part]')) element.id = group.parts[element.dataset.part!];
  for (const element of fieldset.querySelectorAll<HTMLElement>('[data-name]'))
    element.setAttribute('aria-label', group.caption + element.dataset.name);
  (fieldset.querySelector('[data-part="backgroundButton"]') as HTMLElement).dataset.swatch = group.parts.background;
  (fieldset.querySelector('[data-part="textButton"]') as HTMLElement).dataset.swatch = group.parts.text;
  fieldset.querySelector('label')!.htmlFor = group.parts.size;
  dialog.querySelector('.groups')!.append(fieldset);
}

let beeper: AudioContext | null = null;
function beep(): void {
  try {
    beeper ??= new AudioContext();
    const tone = beeper.createOscillator();
    const volume = beeper.createGain();
    volume.gain.value = 0.1;
    tone.frequency.value = 880;
    tone.connect(volume).connect(beeper.destination);
    tone.start();
    tone.stop(beeper.currentTime + 0.08);
  } catch {
    // no sound where the browser gives none
  }
}

export class OptionsDialog {
  private loaded = false;
  private afterMessage: (() => void) | null = null;
  private readonly sizeBoxes: [HTMLInputElement, Field][];

  constructor(
    private readonly dialog: HTMLDialogElement,
    private readonly message: HTMLDialogElement,
    private readonly engine: Engine,
    private readonly applied: () => void,
  ) {
    for (const group of Groups) buildGroup(dialog, group);
    const byId = <T extends HTMLElement>(id: string) => dialog.querySelector<T>(`#${id}`)!;
    this.sizeBoxes = [[byId('Text1-size'), Field.FontSize1], [byId('Text2-size'), Field.FontSize2]];
    for (const button of dialog.querySelectorAll<HTMLButtonElement>('.colour-button')) {
      button.addEventListener('click', () => {
        const swatch = byId<HTMLInputElement>(button.dataset.swatch!);
        try {
          swatch.showPicker();
        } catch {
          swatch.click();
        }
      });
    }
    for (const [box] of this.sizeBoxes) {
      box.addEventListener('beforeinput', (event) => this.filterKey(event));
      box.addEventListener('keydown', (event) => {
        if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
          event.preventDefault();
          this.step(box, event.key === 'ArrowUp' ? 1 : -1);
        }
      });
      for (const arrow of box.parentElement!.querySelectorAll<HTMLButtonElement>('.spinner button'))
        arrow.addEventListener('click', () => this.step(box, Number(arrow.dataset.step)));
    }
    byId('Command1').addEventListener('click', () => this.apply());
    byId('Command2').addEventListener('click', () => this.cancel());
    dialog.querySelector('.close')!.addEventListener('click', () => {
      this.loaded = false;  // closed, not hidden: the next show reads the settings afresh
      dialog.close();
    });
    dialog.addEventListener('keydown', (event) => {
      // Enter is the default button's (設定); Esc is bound to nothing, as ｷｬﾝｾﾙ is not.
      const target = event.target as HTMLElement;
      if (event.key === 'Enter' && !(target instanceof HTMLButtonElement) && !this.message.open) {
        event.preventDefault();
        this.apply();
      } else if (event.key === 'Escape') {
        event.preventDefault();
      } else if (event.altKey && (event.key === 's' || event.key === 'c')) {
        event.preventDefault();
        byId(event.key === 's' ? 'Command1' : 'Command2').click();
      }
    });
    // Whether by OK or by Esc, the boxes are mended as the message goes.
    const closed = () => {
      this.afterMessage?.();
      this.afterMessage = null;
    };
    message.addEventListener('close', closed);
    message.querySelector('button')!.addEventListener('click', () => {
      closed();
      message.close();
    });
  }

  show(): void {
    if (!this.loaded) {
      this.fill();
      this.loaded = true;
    }
    if (!this.dialog.open) this.dialog.show();
    this.dialog.querySelector<HTMLButtonElement>('#Command1')!.focus();
  }

  private fill(): void {
    for (const [id, field] of Object.entries(SwatchFields))
      this.dialog.querySelector<HTMLInputElement>(`#${id}`)!.value = cssColour(this.engine.settingColour(field));
    for (const [box, field] of this.sizeBoxes) box.value = this.engine.settingText(field);
  }

  // Typed characters only: a paste or a drop is not a key.
  private filterKey(event: InputEvent): void {
    if (event.inputType !== 'insertText' || event.data === null) return;
    for (const character of event.data) {
      if (!this.engine.sizeKeyPasses(character.charCodeAt(0) << 16 >> 16)) {
        event.preventDefault();
        beep();
        return;
      }
    }
  }

  private step(box: HTMLInputElement, direction: number): void {
    box.value = this.engine.stepFontSize(box.value, direction);
  }

  private apply(): void {
    const valid = this.sizeBoxes.map(([box]) => this.engine.validFontSize(box.value));
    if (valid.includes(false)) {
      this.afterMessage = () => {
        this.sizeBoxes.forEach(([box], i) => { if (!valid[i]) box.value = '11'; });
        this.dialog.querySelector<HTMLButtonElement>('#Command1')!.focus();
      };
      this.message.showModal();
      return;
    }
    for (const [id, field] of Object.entries(SwatchFields))
      this.engine.setSettingWhole(field, colourNumber(this.dialog.querySelector<HTMLInputElement>(`#${id}`)!.value));
    for (const [box, field] of this.sizeBoxes) this.engine.setSettingText(field, box.value);
    this.applied();
    this.dialog.close();
  }

  private cancel(): void {
    this.fill();
    this.dialog.close();
  }
}
