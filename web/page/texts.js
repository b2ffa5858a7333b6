// Every text the page shows, in Japanese and in English. Where the decrypting
// program or the sealer says the same thing, the words are theirs, so a
// recipient meets one vocabulary whichever way they open a file.

const japanese = {
    locale: 'ja-JP',
    title: 'zub — 暗号ファイルを開く・作る',
    intro: 'このページはファイルをどこにも送りません。すべてこのブラウザーの中で処理します。',
    openHeading: '暗号解除',
    fileLabel: '暗号ファイル (.EXE / .zub)',
    nameLabel: 'ファイル名',
    hintLabel: 'パスワード文のヒント',
    // The heading line the sealers store at the head of a hint, shown as is.
    hintHeading: 'パスワード文のヒント：',
    phraseLabel: 'パスワード文',
    openButton: '暗号解除',
    saveButton: '保存するファイル...',
    cancelButton: 'キャンセル',
    sealHeading: '暗号化',
    sealFileLabel: '暗号化するファイル',
    sealPhraseLabel: 'パスワード文',
    sealPhraseAgainLabel: 'パスワード文 (確認)',
    sealHintLabel: 'パスワード文のヒント',
    sealHintNote: '※ヒントは必要な場合のみ入力してください。入力しない場合、解読時にはヒント欄そのものが表示されません。',
    sealPrefixLabel: 'ヒントの前に「パスワードのヒント：」の一文を表示',
    sealExecLabel: '解読成功後、ファイルを開く',
    sealAskLabel: '開く前に確認する',
    sealNoProgramLabel: 'プログラムを付けない (.zub: このページか zubopen で開きます)',
    sealButton: '暗号化',
    downloadLimit: 'このブラウザーでは、保存先を選べません。結果はブラウザーに渡し、ブラウザーのダウンロードに保存されます。' +
        'ダウンロードの完了がブラウザーに表示されるまで、このページを閉じないでください。',
    noCrypto: 'このページは暗号処理 (Web Crypto) が使えない状態で開かれています。ファイルから直接開くか、HTTPS で開いてください。',
    ready: 'パスワード文を入力して「暗号解除」を押してください。',
    notSealed: '暗号ファイルではありません。',
    damaged: 'ファイルが壊れています。',
    wrongPhrase: 'パスワード文が違います。',
    verified: 'パスワード文と、ファイルが壊れていないことを確認しました。「保存するファイル...」を押して保存先を選んでください。',
    checking: 'ファイルが壊れていないか確認中...',
    decrypting: '暗号解除中...',
    encrypting: '暗号化中...',
    saved: name => `ファイル [${name}] を保存しました。`,
    sealed: name => `暗号ファイル [${name}] を作成しました。`,
    cancelled: '中止しました。何も保存していません。',
    cancelledShort: '中止しました。',
    pickedEmptied: name => `選んだファイル [${name}] は空になっています (選んだときにブラウザーが中身を消しました)。`,
    handedOver: name => `ファイル [${name}] をブラウザーに渡しました。ブラウザーのダウンロードに保存されます。` +
        'ダウンロードの完了がブラウザーに表示されるまで、このページを閉じないでください。完了したら「ダウンロード完了」を押してください。',
    sealedHandedOver: name => `暗号ファイル [${name}] をブラウザーに渡しました。ブラウザーのダウンロードに保存されます。` +
        'ダウンロードの完了がブラウザーに表示されるまで、このページを閉じないでください。完了したら「ダウンロード完了」を押してください。',
    downloadDoneButton: 'ダウンロード完了',
    released: name => `[${name}] はもうこのページにはありません。ブラウザーのダウンロードを確認してください。`,
    // The stored time of the last write, in this device's time zone, in the
    // words zubopen uses for it (and Windows' Explorer).
    lastModified: (day, time) => `更新日時: ${day.join('/')} ${time}`,
    memoryNeed: (count, short) => `このブラウザーでは、結果をブラウザーに渡すまでメモリーに置きます。このファイルには空きメモリーが約 ${count} バイト (${short})必要です。`,
    tooLargeToOpen: (count, short) => `このファイルには、このブラウザーで約 ${count} バイト (${short})のメモリーが必要で、この機器のメモリーを超えます。` +
        'Windows の暗号解除プログラム (.EXE) か zubopen で開くか、「保存するファイル...」が使えるブラウザー (パソコンの Chrome や Edge) でこのページを開いてください。',
    tooLargeToSeal: (count, short) => `このファイルには、このブラウザーで約 ${count} バイト (${short})のメモリーが必要で、この機器のメモリーを超えます。` +
        'zubseal で暗号化するか、保存先を選べるブラウザー (パソコンの Chrome や Edge) でこのページを開いてください。',
    outOfMemory: 'ブラウザーのメモリーが足りなかったと考えられます。保存先を選べるブラウザー (パソコンの Chrome や Edge) か、zubopen / zubseal を使ってください。',
    phraseShort: 'パスワード文が短すぎます。',
    phraseLong: 'パスワード文が長すぎます。',
    phraseNoCp932: 'パスワード文に、シフトJISで表せない文字が含まれています。',
    phraseNul: 'パスワード文に使えない文字 (NUL) が含まれています。',
    phraseMismatch: '確認のパスワード文が一致しません。',
    noSealFile: '暗号化するファイルを指定してください。',
    nameNoCp932: name => `ファイル名「${name}」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。`,
    hintNoCp932: 'ヒントには、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。',
    hintLong: 'ヒントが長すぎます。',
    readFailed: 'ファイルの読みこみに失敗しました。',
    writeFailed: reason => `ファイルの書きこみに失敗しました。\n${reason}`,
    sealFailed: '暗号化に失敗しました。',
};

const english = {
    locale: 'en-US',
    title: 'zub — open and seal files',
    intro: 'This page sends your files nowhere: everything happens inside this browser.',
    openHeading: 'Decrypt',
    fileLabel: 'Sealed file (.EXE / .zub)',
    nameLabel: 'File name',
    hintLabel: 'Password hint',
    // Shown in place of the stored Japanese heading line.
    hintHeading: 'Hint:',
    phraseLabel: 'Password phrase',
    openButton: 'Decrypt',
    saveButton: 'Save as...',
    cancelButton: 'Cancel',
    sealHeading: 'Encrypt',
    sealFileLabel: 'File to encrypt',
    sealPhraseLabel: 'Password phrase',
    sealPhraseAgainLabel: 'Password phrase (again)',
    sealHintLabel: 'Password hint',
    sealHintNote: 'Enter a hint only when it is needed. Without one, the decrypting program shows no hint box at all.',
    sealPrefixLabel: 'Begin with a heading line (in Japanese)',
    sealExecLabel: 'After decryption, open the file',
    sealAskLabel: 'Ask before opening it',
    sealNoProgramLabel: 'Without the program (.zub: opened with this page or zubopen)',
    sealButton: 'Encrypt',
    downloadLimit: 'This browser cannot save into a file you choose: results are handed to the browser, ' +
        'which puts them in its downloads. Keep this page open until the browser shows the download finished.',
    noCrypto: 'This page was opened without Web Crypto, which it needs: open it from the file itself or over HTTPS.',
    ready: 'Enter the password phrase and press Decrypt.',
    notSealed: 'This is not a sealed file.',
    damaged: 'The file is damaged.',
    wrongPhrase: 'The password phrase is wrong.',
    verified: 'The password phrase is right and no piece of the file is damaged. Press "Save as..." to choose where to save the file.',
    checking: 'Checking every piece of the file...',
    decrypting: 'Decrypting...',
    encrypting: 'Encrypting...',
    saved: name => `The file [${name}] has been saved.`,
    sealed: name => `The encrypted file [${name}] has been created.`,
    cancelled: 'Cancelled. Nothing was saved.',
    cancelledShort: 'Cancelled.',
    pickedEmptied: name => `The chosen file [${name}] now holds nothing: the browser emptied it when it was chosen.`,
    handedOver: name => `The file [${name}] has been handed to the browser, which puts it in its downloads. ` +
        'Keep this page open until the browser shows the download finished, then press "Download finished".',
    sealedHandedOver: name => `The encrypted file [${name}] has been handed to the browser, which puts it in its downloads. ` +
        'Keep this page open until the browser shows the download finished, then press "Download finished".',
    downloadDoneButton: 'Download finished',
    released: name => `This page no longer holds [${name}]: look for it in the browser's downloads.`,
    lastModified: (day, time) => `Last modified: ${day.join('-')} ${time}`,
    memoryNeed: (count, short) => `This browser holds the result in memory until it is handed over: this file needs about ${count} bytes (${short}) of free memory.`,
    tooLargeToOpen: (count, short) => `In this browser this file needs about ${count} bytes (${short}) of memory, more than this device has. ` +
        'Open it with the decrypting program (the .EXE on Windows) or zubopen, or open this page in a browser that offers "Save as..." (Chrome or Edge on a computer).',
    tooLargeToSeal: (count, short) => `In this browser this file needs about ${count} bytes (${short}) of memory, more than this device has. ` +
        'Encrypt it with zubseal, or open this page in a browser that offers "Save as..." (Chrome or Edge on a computer).',
    outOfMemory: 'The browser most likely ran out of memory. Use a browser that offers "Save as..." (Chrome or Edge on a computer), or zubopen / zubseal.',
    phraseShort: 'The password phrase is too short.',
    phraseLong: 'The password phrase is too long.',
    phraseNoCp932: 'The password phrase contains a character without a Shift-JIS form, so no sealed file can use it.',
    phraseNul: 'The password phrase contains a character that cannot be used (NUL).',
    phraseMismatch: 'The two password phrases differ.',
    noSealFile: 'Choose the file to encrypt.',
    nameNoCp932: name => `The file name "${name}" contains a character without a Shift-JIS form, so a sealed file cannot keep it.`,
    hintNoCp932: 'The hint contains a character without a Shift-JIS form, so a sealed file cannot keep it.',
    hintLong: 'The hint is too long.',
    readFailed: 'The file could not be read.',
    writeFailed: reason => `The file could not be written.\n${reason}`,
    sealFailed: 'Encryption failed.',
};

// Japanese for a browser whose first language is Japanese, English otherwise,
// as the decrypting program chooses by the interface language.
export function textsFor(language) {
    return /^ja\b/i.test(language || '') ? japanese : english;
}

export function languageCode(language) {
    return /^ja\b/i.test(language || '') ? 'ja' : 'en';
}
