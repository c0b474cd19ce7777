// The options dialog with its size check, and the about box.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { consoleText, lineInView, menuCommand, open, resultLine, typeLine, withBrowser } from './harness.mjs';

const shared = withBrowser({ before, after });
const value = (page, id) => page.inputValue(`#${id}`);
const style = (page, id, property) => page.$eval(`#${id}`, (e, p) => getComputedStyle(e)[p], property);

test('options: an out-of-range size gives the message, that box 11, the other kept, nothing applied', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'o');
  assert.equal(await page.isVisible('#Form2'), true);
  assert.equal(await value(page, 'Text1-size'), '11');
  await page.fill('#Text1-size', '101');
  await page.fill('#Text2-size', '50');
  await page.click('#Command1');
  assert.equal(await page.isVisible('#SizeMessage'), true);
  assert.equal(await page.textContent('#SizeMessage-text'), '文字サイズは 1 ～ 100 の値を入力してください');
  assert.equal(await page.textContent('#SizeMessage-title'), 'Korvane');
  await page.keyboard.press('Enter');  // OK
  assert.equal(await page.isVisible('#SizeMessage'), false);
  assert.equal(await value(page, 'Text1-size'), '11');
  assert.equal(await value(page, 'Text2-size'), '50');
  assert.equal(await page.isVisible('#Form2'), true);
  assert.equal(await style(page, 'List1', 'fontSize'), await style(page, 'Text1', 'fontSize'));  // 50 not applied
  for (const empty of ['', '0']) {
    await page.fill('#Text1-size', empty);
    await page.click('#Command1');
    await page.click('#SizeMessage-ok');
    assert.equal(await value(page, 'Text1-size'), '11');
  }
});

test('options: digits pass the size boxes, other keys are refused; the spinner steps 1 to 100', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'o');
  await page.fill('#Text1-size', '');
  await page.focus('#Text1-size');
  await page.keyboard.type('1.-a 2');
  assert.equal(await value(page, 'Text1-size'), '12');
  await page.keyboard.press('Backspace');
  assert.equal(await value(page, 'Text1-size'), '1');
  await page.keyboard.press('ArrowDown');
  assert.equal(await value(page, 'Text1-size'), '1');
  await page.click('#UpDown1 [data-step="1"]');
  assert.equal(await value(page, 'Text1-size'), '2');
  await page.fill('#Text1-size', '100');
  await page.keyboard.press('ArrowUp');
  assert.equal(await value(page, 'Text1-size'), '100');
});

test('options: 設定 applies colours and sizes at once; ｷｬﾝｾﾙ and the close box throw choices away', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'o');
  await page.fill('#Picture1', '#102030');
  await page.fill('#Picture4', '#ff0000');
  await page.fill('#Text1-size', '012');
  await page.click('#Command1');
  assert.equal(await page.isVisible('#Form2'), false);
  assert.equal(await style(page, 'Text1-frame', 'backgroundColor'), 'rgb(16, 32, 48)');
  assert.equal(await style(page, 'List1', 'color'), 'rgb(255, 0, 0)');
  assert.equal(await style(page, 'Text1', 'fontSize'), '16px');
  assert.equal(await page.evaluate(() => localStorage.getItem('WindowColor1')), String(0x302010));
  await menuCommand(page, 'v', 'o');
  assert.equal(await value(page, 'Text1-size'), '012');
  await page.fill('#Picture1', '#ffffff');
  await page.click('#Command2');
  assert.equal(await style(page, 'Text1-frame', 'backgroundColor'), 'rgb(16, 32, 48)');
  await menuCommand(page, 'v', 'o');
  assert.equal(await value(page, 'Picture1'), '#102030');
  await page.fill('#Picture1', '#ffffff');
  await page.click('#Form2 .close');
  await menuCommand(page, 'v', 'o');
  assert.equal(await value(page, 'Picture1'), '#102030');
  // Modeless: the console still takes statements.
  await typeLine(page, '2+2');
  assert.match(await consoleText(page), /-> 4/);
});

test('about: the name and version, the same twice; OK, Enter and Esc close it', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  for (const close of ['click', 'Enter', 'Escape']) {
    await menuCommand(page, 'h', 'v');
    assert.equal(await page.isVisible('#Form3'), true);
    assert.equal(await page.textContent('#Form3-Label1'), 'Korvane ver1.1');
    assert.equal(await page.textContent('#Form3-title'), 'バージョン情報');
    if (close === 'click') await page.click('#Form3-Command1');
    else await page.keyboard.press(close);
    assert.equal(await page.isVisible('#Form3'), false);
  }
});

test('終了 is offered only where the page can end: a window a script opened saves and closes', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await page.keyboard.press('Alt+M');
  assert.equal(await page.isVisible('#finish'), false);
  await page.keyboard.press('Escape');
  const [opened] = await Promise.all([page.waitForEvent('popup'), page.evaluate((url) => window.open(url, '_blank', 'popup'), shared.host.url)]);
  await opened.waitForSelector('body[data-ready="true"]');
  await opened.keyboard.press('Alt+V');
  await opened.keyboard.press('c');  // the panel shown: a change to save
  await opened.keyboard.press('Alt+M');
  assert.equal(await opened.isVisible('#finish'), true);
  await Promise.all([opened.waitForEvent('close'), opened.keyboard.press('x').catch(() => {})]);  // the page goes with the key
  assert.equal(await page.evaluate(() => localStorage.getItem('ListViewFlag')), '1');
});

test('options: Alt+S applies and Alt+C cancels', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await menuCommand(page, 'v', 'o');
  await page.fill('#Text2-size', '20');
  await page.keyboard.press('Alt+c');
  assert.equal(await page.isVisible('#Form2'), false);
  await menuCommand(page, 'v', 'o');
  assert.equal(await page.inputValue('#Text2-size'), '11');
  await page.fill('#Text2-size', '20');
  await page.keyboard.press('Alt+s');
  assert.equal(await page.isVisible('#Form2'), false);
  assert.equal(await page.$eval('#List1', (e) => e.style.fontSize), '20pt');
});

test('options: a larger console font keeps a long console\'s last line in view after Enter', async () => {
  const { page } = await open(shared.browser, shared.host.url);
  await page.$eval('#Text1', (box) => {
    box.value = '1+2\n\u3000-> 3\n\n'.repeat(2000);
    box.setSelectionRange(box.value.length, box.value.length);
  });
  await menuCommand(page, 'v', 'o');
  await page.fill('#Text1-size', '40');
  await page.click('#Command1');
  await typeLine(page, '6*7');
  await lineInView(page, resultLine(42));
});
