// The page's start: the engine loaded, the settings read and applied, the controls wired to the cores.
import { AboutDialog } from './About';
import { Announcer } from './Announcer';
import { Console } from './Console';
import { Engine, EnterKind, EnterResult, Field } from './Engine';
import { Layout } from './Layout';
import { MenuBar, PopupMenu } from './Menus';
import { cssColour, OptionsDialog } from './Options';
import { readSettings, writeSettings } from './Storage';
import { VariableList } from './VariableList';

const byId = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T;

const consoleFrame = byId('Text1-frame');
const list1 = byId<HTMLUListElement>('List1');
const statusText = byId('StatusText');
const errorField = byId('ErrorField');
const viewHensu = byId<HTMLButtonElement>('viewHensu');

function showMessage(message: string): void {
  errorField.textContent = message;
  errorField.title = message;
}

function applyAppearance(engine: Engine, consoleBox: Console): void {
  const paint = (element: HTMLElement, background: Field, text: Field, size: Field) => {
    element.style.backgroundColor = cssColour(engine.settingColour(background));
    element.style.color = cssColour(engine.settingColour(text));
    const points = engine.settingNumber(size);
    if (points !== null && points > 0) element.style.fontSize = `${points}pt`;
  };
  paint(consoleFrame, Field.WindowColor1, Field.FontColor1, Field.FontSize1);
  paint(list1, Field.WindowColor2, Field.FontColor2, Field.FontSize2);
  consoleBox.restyled();
}

// Where a script may close the page: an installed app's window, or a window a script opened.
function pageCanEnd(): boolean {
  return matchMedia('(display-mode: standalone)').matches || matchMedia('(display-mode: minimal-ui)').matches ||
    window.opener !== null;
}

async function start(): Promise<void> {
  // The module loads while the console is made; the console takes keys meanwhile.
  const loading = Engine.load(new URL('./korvane.js', import.meta.url).href);
  let engine: Engine | null = null;
  const announcer = new Announcer(byId('announce-result'), byId('announce-error'));
  const popup = new PopupMenu(byId('mnEdit'));
  const variables = new VariableList(list1, popup, byId<HTMLButtonElement>('mnCopy'),
    (row) => { statusText.textContent = row; },
    (name) => announcer.confirm(`「${name.trim()}」をコピーしました`));

  const listView = () => { if (engine) variables.refill(engine); };
  const clearCommand = () => {
    consoleBox.empty(engine?.takeVariables() ?? 0);
    engine?.clear();
    listView();
    showMessage('');  // the message belonged to variables that are gone
    announcer.confirm('クリアしました');
  };
  const evaluated = (result: EnterResult) => {
    listView();
    if (result.kind === EnterKind.Evaluate) statusText.textContent = result.status;
    showMessage(result.message);
    announcer.announce(statusText.textContent ?? '', result.message);
  };
  const consoleBox = new Console(consoleFrame, () => engine, evaluated, clearCommand, listView);
  consoleBox.focus();

  engine = await loading;
  const e = engine;
  readSettings(e);
  const save = () => {
    // The page has no place on the screen: the position stays as read, the size is the page's outer size.
    e.setSettingFloat(Field.WindowWidth, layout.outerWidth());
    e.setSettingFloat(Field.WindowHeight, layout.outerHeight());
    writeSettings(e);
  };
  const layout = new Layout(e, byId('client'), consoleFrame, byId('Image1'), list1,
    () => viewHensu.getAttribute('aria-checked') === 'true', listView, save);
  const options = new OptionsDialog(byId<HTMLDialogElement>('Form2'), byId<HTMLDialogElement>('SizeMessage'), e, () => {
    applyAppearance(e, consoleBox);
    save();
  });
  const about = new AboutDialog(byId<HTMLDialogElement>('Form3'));

  if (!pageCanEnd()) {
    byId('finish').hidden = true;
    byId('border1').hidden = true;
  }
  new MenuBar(byId('menubar'), {
    clear: clearCommand,
    finish: () => {
      save();
      window.close();
    },
    viewHensu: () => {
      const shown = viewHensu.getAttribute('aria-checked') !== 'true';
      viewHensu.setAttribute('aria-checked', String(shown));
      e.setSettingWhole(Field.ListViewFlag, shown ? 1 : 0);
      layout.pass();
      save();
    },
    wConfig: () => options.show(),
    version: () => about.show(),
  });

  applyAppearance(e, consoleBox);
  if (e.settingNumber(Field.ListViewFlag) === 1) {
    viewHensu.setAttribute('aria-checked', 'true');
    if (layout.outerHeight() < e.settingTwips(Field.ListHeight)) e.setSettingWhole(Field.ListHeight, 1500);
  }
  layout.pass();
  addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') save(); });
  performance.mark('korvane-ready');  // the console takes keys and Enter from here on
  document.body.dataset.ready = 'true';
}

void start();

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // without a service worker the page still works, only not offline
  });
}
