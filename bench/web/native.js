// The native figures: bench_keystroke (Google Benchmark, release preset) run for the sizes asked,
// its JSON read back.
'use strict';

const {execFileSync} = require('node:child_process');

const {modes} = require('./modes');
const {median} = require('./statistics');

// Microseconds per keystroke, keyed "mode/size": {best, median} of five repetitions' means (real
// time). The best is the figure least disturbed by whatever else the machine runs.
function runNative(executable, sizes) {
  const output = execFileSync(
      executable,
      [
        `--benchmark_filter=^BM_KeystrokeRelayedEndToEnd/[0-9]+/(${sizes.join('|')})$`,
        '--benchmark_format=json',
        '--benchmark_repetitions=5',
      ],
      {encoding: 'utf8', maxBuffer: 16 << 20, stdio: ['ignore', 'pipe', 'inherit']});
  const repetitions = new Map();
  for (const run of JSON.parse(output).benchmarks) {
    if (run.run_type !== 'iteration') continue;
    if (run.time_unit !== 'us') throw new Error(`unexpected time unit ${run.time_unit}`);
    const [, mode, size] = run.run_name.split('/');
    const key = `${modes[Number(mode)].name}/${size}`;
    repetitions.set(key, [...(repetitions.get(key) || []), run.real_time]);
  }
  const figures = new Map();
  for (const [key, times] of repetitions) {
    figures.set(key, {best: Math.min(...times), median: median(times)});
  }
  return figures;
}

module.exports = {runNative};
