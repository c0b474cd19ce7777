// The console: the worked example, the choice of line, CLS, Esc and the clear command.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  consoleText, errorText, lineInView, listRows, menuCommand, open, resultLine, rowsWith, statusText, typeLine, withBrowser,
} from './harness.mjs';

const shared = withBrowser({ before, after });

test('the worked example: 1+2, 2*3, then Enter on the empty line re-evaluates 2*3', async () => {
  const { page, errors } = await open(shared.browser, shared.host.url);
  await typeLine(page, '1+2');
  assert.equal(await consoleText(page), `1+2\n${resultLine(3)}\n\n`);
  assert.equal(await statusText(page), '1+2 = 3');
  assert.equal(await page.$eval('#Text1', (box) => box.selectionStart === box.value.length), true);
  await typeLine(page, '2*3');
  const both = `1+2\n${resultLine(3)}\n\n2*3\n${resultLine(6)}\n\n`;
  assert.equal(await consoleText(page), both);
  await typeLine(page, '');
  assert.equal(await consoleText(page), both);
  assert.equal(await statusText(page), '2*3 = 6');
  await page.keyboard.press('Control+z');  // the Enter's edit is undone as one step
  assert.notEqual(await consoleText(page), both);
  assert.deepEqual(errors, []);
});

test('the last line is evaluated wherever the caret stands; an earlier line only when the last is empty', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await typeLine(page, '1+2');
  await page.keyboard.insertText('5*5');
  await page.$eval('#Text1', (box) => box.setSelectionRange(1, 1));
  await page.keyboard.press('Enter');
  assert.equal(await consoleText(page), `1+2\n${resultLine(3)}\n\n5*5\n${resultLine(25)}\n\n`);
  // The earlier statement edited, the lines below it dropped: its result is written anew.
  await page.$eval('#Text1', (box) => { box.value = `1+2\n${'\u3000'}-> 3\n\n7*7\n\n\n`; });
  await typeLine(page, '');
  assert.equal(await consoleText(page), `1+2\n${resultLine(3)}\n\n7*7\n${resultLine(49)}\n\n`);
});

test('lines are cleaned: blanks, full-width forms and one final "="', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await typeLine(page, 'ａ＝１０＊２');
  assert.equal(await statusText(page), 'a=10*2 = 0');
  assert.ok((await listRows(page)).includes('a = 20'));
  await typeLine(page, 'a = 1 + 2 =');
  assert.equal(await statusText(page), 'a=1+2 = 0');
  assert.match(await consoleText(page), /ａ＝１０＊２\n/);
  await typeLine(page, 'a=1:b=a+1');
  assert.equal(await statusText(page), 'a=1:b=a+1 = 0');
  await typeLine(page, 'b*10');
  assert.equal(await statusText(page), 'b*10 = 20');
});

test('CLS in any case clears the console and the variables with no line break; "CLS =" is a statement', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'c');
  await typeLine(page, 'x=5');
  assert.deepEqual(await listRows(page), rowsWith('x = 5'));
  for (const cls of ['cls', 'Cls', 'CLS']) {
    await typeLine(page, 'x=5');
    await typeLine(page, cls);
    assert.equal(await consoleText(page), '');
    assert.deepEqual(await listRows(page), rowsWith());
    assert.equal(await statusText(page), 'x=5 = 0');
  }
  await typeLine(page, 'CLS =');
  assert.equal(await consoleText(page), `CLS =\n${resultLine(0)}\n\n`);
  assert.equal(await statusText(page), 'CLS = 0');
});

test('undo after CLS or クリア brings back the text and the variables; redo clears them again', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'c');
  await typeLine(page, 'x=5');
  const withX = rowsWith('x = 5');
  const withoutX = rowsWith();
  // Each gives the text it cleared.
  const clears = {
    CLS: async () => {
      await page.keyboard.insertText('cls');
      const shown = await consoleText(page);
      await page.keyboard.press('Enter');
      return shown;
    },
    クリア: async () => {
      const shown = await consoleText(page);
      await menuCommand(page, 'm', 'c');
      return shown;
    },
  };
  for (const [name, clear] of Object.entries(clears)) {
    const shown = await clear();
    assert.equal(await consoleText(page), '', name);
    assert.deepEqual(await listRows(page), withoutX, name);
    await page.focus('#Text1');
    await page.keyboard.press('Control+z');
    assert.equal(await consoleText(page), shown, name);
    assert.deepEqual(await listRows(page), withX, name);
  }
  await page.keyboard.press('Control+y');
  assert.equal(await consoleText(page), '');
  assert.deepEqual(await listRows(page), withoutX);
  await typeLine(page, 'x');
  assert.equal(await statusText(page), 'x = 0');
});

test('Esc empties the console and keeps the variables and the status text; クリア clears all', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'c');
  await typeLine(page, 'y=2');
  await page.keyboard.insertText('half typed');
  await page.keyboard.press('Escape');
  assert.equal(await consoleText(page), '');
  assert.equal(await statusText(page), 'y=2 = 0');
  await page.keyboard.press('Control+z');
  assert.equal(await consoleText(page), `y=2\n${resultLine(0)}\n\nhalf typed`);
  await page.keyboard.press('Escape');
  assert.ok((await listRows(page)).includes('y = 2'));
  await typeLine(page, '1/0');
  assert.equal(await errorText(page), '０で除算しました');
  await menuCommand(page, 'm', 'c');
  assert.equal(await consoleText(page), '');
  assert.deepEqual(await listRows(page), rowsWith());
  assert.equal(await errorText(page), '');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Text1');
});

test('Enter with nothing to evaluate inserts its line break; a long message shows its start, the whole as title', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await page.focus('#Text1');
  await page.keyboard.press('Enter');
  assert.equal(await consoleText(page), '\n');
  await typeLine(page, `${'q'.repeat(300)}(1)`);
  const field = await page.$eval('#ErrorField', (f) => ({ title: f.title, clipped: f.scrollWidth > f.clientWidth }));
  assert.equal(field.title, await errorText(page));
  assert.ok(field.clipped);
});

test('a 100,000-line console: Enter writes the result at the end and scrolls it into view', async () => {
  const { page, errors } = await open(shared.browser, shared.host.url);
  const session = `1+2\n${resultLine(3)}\n\n`.repeat(33333) + '\n';
  await page.$eval('#Text1', (box, text) => {
    box.value = text;
    box.setSelectionRange(text.length, text.length);
  }, session);
  await typeLine(page, '5*5');
  assert.ok(await consoleText(page) === `${session}5*5\n${resultLine(25)}\n\n`);  // not printed when it fails
  assert.equal(await page.$eval('#Text1', (box) => box.selectionStart === box.value.length), true);
  await lineInView(page, resultLine(25));
  assert.deepEqual(errors, []);
});

test('the caret stays where it was when the focus comes back, at once; a click places it', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await typeLine(page, 'x=5');
  await menuCommand(page, 'v', 'c');
  await page.focus('#List1');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.insertText('y=1');  // at once: no moment for the caret to come back later
  await page.click('#List1 > li:nth-child(1)');
  await page.focus('#Text1');
  await page.keyboard.insertText('0');
  assert.equal(await consoleText(page), `x=5\n${resultLine(0)}\n\ny=10`);
  const first = await page.locator('#Text1 > .cm-line').first().boundingBox();
  await page.mouse.click(first.x + 2, first.y + first.height / 2);
  await page.keyboard.insertText('z');
  assert.equal(await consoleText(page), `zx=5\n${resultLine(0)}\n\ny=10`);
});
