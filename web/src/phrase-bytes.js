// The password phrase's rules on its code page 932 bytes: what every reader
// and writer applies once the text has been converted. Kept apart from the
// conversion so the Worker, which gets bytes only, carries no code page table.

export const MIN_PHRASE_BYTES = 8;
// The stub reads at most this much from its password box.
export const MAX_PHRASE_BYTES = 4095;

export function trimLineBreaks(bytes) {
  let n = bytes.length;
  while (n > 0 && (bytes[n - 1] === 0x0d || bytes[n - 1] === 0x0a)) --n;
  return bytes.subarray(0, n);
}
