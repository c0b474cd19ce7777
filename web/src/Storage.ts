// The twelve settings kept by the browser, each under its config.ini key, as its text form. Storage that
// is missing, refused or full is no error: reading gives nothing kept (so the defaults), writing is skipped.
import { Engine, Field, FieldCount } from './Engine';

function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function readSettings(engine: Engine): void {
  const kept = new Map<Field, string>();
  const store = storage();
  for (let field = 0 as Field; field < FieldCount; ++field) {
    try {
      const text = store?.getItem(engine.settingKey(field));
      if (typeof text === 'string') kept.set(field, text);
    } catch {
      // a refused read counts as nothing kept under that key
    }
  }
  engine.startSettings(kept);
}

export function writeSettings(engine: Engine): void {
  const store = storage();
  if (!store) return;
  for (let field = 0 as Field; field < FieldCount; ++field) {
    try {
      store.setItem(engine.settingKey(field), engine.settingText(field));
    } catch {
      return;  // full or refused: the settings of this run stay in memory
    }
  }
}
