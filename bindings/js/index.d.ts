// Types of nkb, the native keyboard bridge for JavaScript games.

export type KeyboardTypeName =
  | 'default' | 'asciiCapable' | 'decimalPad' | 'url' | 'numberPad' | 'phonePad' | 'emailAddress'
  | 'numbersAndPunctuation';
export type CharacterValidationName =
  | 'none' | 'integer' | 'decimal' | 'alphanumeric' | 'name' | 'emailAddress' | 'ipAddress'
  | 'sentence' | 'custom' | 'decimalPoint';
export type LineTypeName = 'singleLine' | 'multiLineSubmit' | 'multiLineNewline';
export type AutocapitalizationTypeName = 'none' | 'allCharacters' | 'words' | 'sentences';
export type ReturnKeyTypeName = 'automatic' | 'go' | 'send' | 'search';
export type AutofillTypeName =
  | 'none' | 'username' | 'password' | 'newPassword' | 'oneTimeCode' | 'name' | 'givenName'
  | 'middleName' | 'familyName' | 'location' | 'fullStreetAddress' | 'streetAddressLine1'
  | 'streetAddressLine2' | 'addressCity' | 'addressState' | 'addressCityAndState'
  | 'countryName' | 'postalCode' | 'telephoneNumber';
export type ConditionOperatorName =
  | 'characterEqual' | 'characterLess' | 'characterLessOrEqual' | 'characterGreater'
  | 'characterGreaterOrEqual' | 'characterInRangeInclusive' | 'characterInRangeExclusive'
  | 'characterInString' | 'positionEqual' | 'positionLess' | 'positionLessOrEqual'
  | 'positionGreater' | 'positionGreaterOrEqual' | 'positionInRangeInclusive'
  | 'positionInRangeExclusive' | 'occurrencesLess' | 'occurrencesLessOrEqual'
  | 'occurrencesGreater' | 'occurrencesGreaterOrEqual' | 'sameAsPrevious';
export type CharacterActionName = 'allow' | 'block' | 'toUpperCase' | 'toLowerCase' | 'replace';

/** A custom rule's condition (codes by name or by their C number). */
export interface CharacterCondition {
  conditionOperator?: ConditionOperatorName | number;
  conditionIntValue1?: number;
  conditionIntValue2?: number;
  conditionStringValue?: string;
}

export interface CharacterRule {
  conditions?: CharacterCondition[];
  action?: CharacterActionName | number;
  actionIntValue?: number;
}

/** A custom rule set: the first rule whose conditions all hold decides. */
export interface CharacterRuleSet {
  rules?: CharacterRule[];
  otherCharacterAction?: CharacterActionName | number;
  otherCharacterActionIntValue?: number;
}

/** The field's keyboard configuration: the keys of the configuration JSON; absent keys take their
 * defaults. Every code may be given by name or by its C number. */
export interface KeyboardConfig {
  keyboardType?: KeyboardTypeName | number;
  characterValidation?: CharacterValidationName | number;
  /** The most UTF-16 code units the text may hold while emojis are not allowed; 0 for none. */
  characterLimit?: number;
  lineType?: LineTypeName | number;
  autocapitalizationType?: AutocapitalizationTypeName | number;
  returnKeyType?: ReturnKeyTypeName | number;
  autofillType?: AutofillTypeName | number;
  hasNext?: boolean;
  autocorrection?: boolean;
  secure?: boolean;
  emojisAllowed?: boolean;
  richTextEditing?: boolean;
  /** The field's name, which a screen reader says for it ("E-mail address"). */
  label?: string;
  /** The field's hint, shown while it is empty ("name@example.com"); a screen reader says it too. */
  placeholder?: string;
  /** The rule set of characterValidation 'custom': an object, or its JSON text. */
  characterValidatorJSON?: CharacterRuleSet | string;
}

/** A rectangle in CSS pixels relative to the canvas. */
export interface FieldRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface ShowRequest {
  text?: string;
  /** UTF-16 code units (string indices); the end of the text by default. */
  selectionStart?: number;
  selectionEnd?: number;
  config?: KeyboardConfig;
  /** Where the game draws the field: the hidden input lies over it, invisible. */
  rect?: FieldRect | null;
}

export interface UpdateRequest {
  text: string;
  selectionStart?: number;
  selectionEnd?: number;
}

export interface TextEditEvent {
  text: string;
  selectionStart: number;
  selectionEnd: number;
}

/** An edit as a delta (with the option `deltas`): units [start, end) of the text the game last
 * held (the last delta's, or its own since its last show() or update()) become `replacement`;
 * then the selection is as given. */
export interface TextDeltaEvent {
  start: number;
  end: number;
  replacement: string;
  selectionStart: number;
  selectionEnd: number;
}

export interface AutofillEvent {
  text: string;
  /** The autofill type's C number (see AutofillTypeName for the names in order). */
  autofillType: number;
}

export interface HeightEvent {
  /** Pixels (CSS pixels times devicePixelRatio); 0 when the keyboard has gone. */
  height: number;
}

export interface HardwareKeyboardEvent {
  connected: boolean;
}

export interface CompositionEvent {
  text: string;
  selectionStart: number;
  selectionEnd: number;
  /** The marked text's range; -1, -1 once the composition has ended. */
  compositionStart: number;
  compositionEnd: number;
}

/**
 * Why something the user typed was lost: refused or cut by the character limit, refused as an
 * emoji, or dropped by the validator.
 */
export type RefusedReason = 'limit' | 'emoji' | 'validation';

/**
 * Once for each edit that lost something the user typed, after the `textedit` with the text it
 * left. A character that the field's rules turn into another (re-cased, a custom rule's
 * replacement, `decimalPoint`'s comma made a point) is no refusal: nothing is sent, and the game
 * sees it in the text.
 */
export interface RefusedEvent {
  reason: RefusedReason;
}

export interface SelectionEvent {
  selectionStart: number;
  selectionEnd: number;
}

/** A plain object for the events that carry nothing. */
export type EmptyEvent = Record<string, never>;

export interface KeyboardBridgeEventMap {
  textedit: TextEditEvent;
  textdelta: TextDeltaEvent;
  autofill: AutofillEvent;
  show: EmptyEvent;
  hide: EmptyEvent;
  done: EmptyEvent;
  next: EmptyEvent;
  cancel: EmptyEvent;
  delete: EmptyEvent;
  height: HeightEvent;
  hardwarekeyboard: HardwareKeyboardEvent;
  composition: CompositionEvent;
  refused: RefusedEvent;
  selection: SelectionEvent;
}

export type KeyboardBridgeEventType = keyof KeyboardBridgeEventMap;

export interface KeyboardBridgeOptions {
  /** The element the game draws its fields on; rectangles are relative to it. */
  canvas?: Element | null;
  /** Where the wasm comes from: by default nkb_wasm.wasm beside the package's module. */
  wasm?: string | URL | ArrayBuffer | ArrayBufferView | WebAssembly.Module;
  /** Edits come as `textdelta` events instead of `textedit`: their cost does not grow with the
   * text. False by default. */
  deltas?: boolean;
}

export declare class KeyboardBridge {
  private constructor();
  /** The keyboard's height in pixels, as the last `height` event said. */
  readonly keyboardHeight: number;
  /** Whether a hardware keyboard is attached, as the last `hardwarekeyboard` event said. */
  readonly hardwareKeyboardConnected: boolean;
  /** False once the bridge was destroyed or replaced. */
  readonly active: boolean;

  show(request?: ShowRequest): void;
  update(request: UpdateRequest): void;
  hide(): void;
  requestTextEditUpdate(): void;
  restore(): void;
  saveCredentials(domain: string): void;
  setFieldRect(rect: FieldRect | null): void;
  /** Has the visitor's screen reader say `message` politely, once it has finished what it is
   * saying (a live region of the page); an empty message is not said. */
  announce(message: string): void;
  on<K extends KeyboardBridgeEventType>(
      type: K, listener: (event: KeyboardBridgeEventMap[K]) => void): this;
  off<K extends KeyboardBridgeEventType>(
      type: K, listener: (event: KeyboardBridgeEventMap[K]) => void): this;
  destroy(): void;
}

/** Creates the page's bridge; a second call replaces the first, which goes quiet. */
export declare function createKeyboardBridge(options?: KeyboardBridgeOptions):
    Promise<KeyboardBridge>;

/** The text a `textdelta` event leaves; a RangeError when the range does not fit `text`. */
export declare function applyTextDelta(text: string, delta: TextDeltaEvent): string;

/** Every event type, in no particular order. */
export declare const eventTypes: readonly KeyboardBridgeEventType[];

/** The names of each configuration code, in the order of their numbers. */
export declare const codeNames: {
  readonly keyboardType: readonly KeyboardTypeName[];
  readonly characterValidation: readonly CharacterValidationName[];
  readonly lineType: readonly LineTypeName[];
  readonly autocapitalizationType: readonly AutocapitalizationTypeName[];
  readonly returnKeyType: readonly ReturnKeyTypeName[];
  readonly autofillType: readonly AutofillTypeName[];
  readonly conditionOperator: readonly ConditionOperatorName[];
  readonly action: readonly CharacterActionName[];
};
