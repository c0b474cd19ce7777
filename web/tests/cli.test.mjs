// The same console sessions through the page and through korvane-cli: every value, message and variable
// listing, and the console text that the values make, must agree.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { consoleText, errorText, listRows, open, resultLine, root, statusText, typeLine, withBrowser } from './harness.mjs';

const shared = withBrowser({ before, after });
const cli = process.env.KORVANE_CLI ?? join(root, 'build/bin/korvane-cli');

const sessions = [
  ['x=3*4', 'x*2', 'sin(pi/6)', '1/0+5', 'ln(0/0)', 'a=1:b=a+1', 'b', 'pi*r^2', 'r=2', 'pi*r^2'],
  ['ａ＝１０＊２', 'a = 1 + 2 =', 'a', 'cls', 'a', '   ', '1+2==', '\t7\u3000*\u30006'],
  ['10^400', '2^1023*2', 'sqr(-1)', 'log(0)', 'asin(2)', '1 2', '(1+2', 'foo(1)', '¥', 'int(-2.5)+fix(-2.5)', 'exp(1000)'],
  ['1/3', '2/3', '10^15', '0.0001', '0.00001', '-2.5', '1e-320', '7\\2', '7%3', '1<2', '3>=3', '2<>2', '1&0|1', '-(4+5)*2'],
  ['pi=3:', '+', 'Api', 'pi', 'e=pi', 'CLS', 'pi'],
  ['sinh(1)+cosh(1)-exp(1)', 'abs(x-y)*sgn(y-x)', 'x=1.5:y=2.5', 'abs(x-y)*sgn(y-x)', 'atan(1)*4', 'sq(16)', 's(0)'],
];

const isCls = (line) => line.toUpperCase() === 'CLS';

// What korvane-cli answers for each evaluated line (a CLS line gives no answer), in order.
function cliAnswers(lines) {
  const run = spawnSync(cli, ['--json', ...lines.flatMap((line) => ['-e', line])],
    { env: { ...process.env, LC_ALL: 'C' }, encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 1, run.stderr);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

for (const [n, lines] of sessions.entries()) {
  test(`session ${n + 1}: ${lines.join(' ⏎ ')}`, async () => {
    const answers = cliAnswers(lines);
    const { page, errors } = await open(shared.browser, shared.host.url);
    let expectedConsole = '';
    for (const line of lines) {
      await typeLine(page, line);
      if (isCls(line)) {
        expectedConsole = '';
        assert.equal(await consoleText(page), '', line);
        continue;
      }
      const answer = answers.shift();
      assert.equal(answer.input, line);
      expectedConsole += `${line}\n${resultLine(answer.value)}\n\n`;
      assert.ok((await statusText(page)).endsWith(` = ${answer.value}`), `${line}: ${await statusText(page)} against ${answer.value}`);
      assert.equal(await errorText(page), answer.error, line);
      assert.deepEqual(await listRows(page), answer.variables.split('@'), line);
      assert.equal(await consoleText(page), expectedConsole, line);
    }
    assert.equal(answers.length, 0);
    assert.deepEqual(errors, []);
  });
}
