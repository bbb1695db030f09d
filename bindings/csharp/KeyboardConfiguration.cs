// SPDX-License-Identifier: MIT
// The keyboard configuration of one show request, typed, and the custom character rules that may
// go with it. ToJson writes the JSON text that the native bridge reads.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Nkb
{
    public enum KeyboardType
    {
        Default = 0,
        ASCIICapable = 1,
        DecimalPad = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        EmailAddress = 6,
        NumbersAndPunctuation = 7,
    }

    public enum CharacterValidation
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
        IPAddress = 6,
        Sentence = 7,
        Custom = 8,
        DecimalPoint = 9,
    }

    public enum LineType
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2,
    }

    public enum AutocapitalizationType
    {
        None = 0,
        Characters = 1,
        Words = 2,
        Sentences = 3,
    }

    public enum ReturnKeyType
    {
        // Done, or Next when HasNext is set; the plain return key for MultiLineNewline.
        Automatic = 0,
        Go = 1,
        Send = 2,
        Search = 3,
    }

    public enum AutofillType : long
    {
        None = 0,
        Username = 1,
        Password = 2,
        NewPassword = 3,
        OneTimeCode = 4,
        Name = 5,
        GivenName = 6,
        MiddleName = 7,
        FamilyName = 8,
        Location = 9,
        FullStreetAddress = 10,
        StreetAddressLine1 = 11,
        StreetAddressLine2 = 12,
        AddressCity = 13,
        AddressState = 14,
        AddressCityAndState = 15,
        CountryName = 16,
        PostalCode = 17,
        TelephoneNumber = 18,
    }

    public enum CharacterAction
    {
        Allow = 0,
        Block = 1,
        ToUpperCase = 2,
        ToLowerCase = 3,
        Replace = 4,
    }

    public enum ConditionOperator
    {
        CharacterEqual = 0,
        CharacterLess = 1,
        CharacterLessOrEqual = 2,
        CharacterGreater = 3,
        CharacterGreaterOrEqual = 4,
        CharacterInRangeInclusive = 5,
        CharacterInRangeExclusive = 6,
        CharacterInString = 7,
        PositionEqual = 8,
        PositionLess = 9,
        PositionLessOrEqual = 10,
        PositionGreater = 11,
        PositionGreaterOrEqual = 12,
        PositionInRangeInclusive = 13,
        PositionInRangeExclusive = 14,
        OccurrencesLess = 15,
        OccurrencesLessOrEqual = 16,
        OccurrencesGreater = 17,
        OccurrencesGreaterOrEqual = 18,
        SameAsPrevious = 19,
    }

    public sealed class KeyboardConfiguration
    {
        public KeyboardType KeyboardType { get; set; }
        public CharacterValidation CharacterValidation { get; set; }
        public LineType LineType { get; set; }
        public AutocapitalizationType AutocapitalizationType { get; set; }
        public AutofillType AutofillType { get; set; }
        public ReturnKeyType ReturnKeyType { get; set; }
        public bool Autocorrection { get; set; }
        public bool Secure { get; set; }
        public bool RichTextEditing { get; set; }
        public bool EmojisAllowed { get; set; }
        public bool HasNext { get; set; }
        // The most UTF-16 code units the field may hold; 0 is no limit. The bridge checks it
        // only while EmojisAllowed is false.
        public int CharacterLimit { get; set; }
        // Used when CharacterValidation is Custom; null for none.
        public CustomRuleSet CustomRules { get; set; }
        // What a screen reader says of the field: its name ("E-mail address") and its hint
        // ("name@example.com"); null for none.
        public string Label { get; set; }
        public string Placeholder { get; set; }

        public string ToJson()
        {
            var json = new JsonObjectWriter();
            json.Add("keyboardType", (int)KeyboardType);
            json.Add("characterValidation", (int)CharacterValidation);
            json.Add("lineType", (int)LineType);
            json.Add("autocapitalizationType", (int)AutocapitalizationType);
            json.Add("autofillType", (long)AutofillType);
            json.Add("returnKeyType", (int)ReturnKeyType);
            json.Add("autocorrection", Autocorrection);
            json.Add("secure", Secure);
            json.Add("richTextEditing", RichTextEditing);
            json.Add("emojisAllowed", EmojisAllowed);
            json.Add("hasNext", HasNext);
            json.Add("characterLimit", CharacterLimit);
            if (Label != null) json.Add("label", Label);
            if (Placeholder != null) json.Add("placeholder", Placeholder);
            // The rule set travels as JSON text inside a string, not as a nested object.
            if (CustomRules != null) json.Add("characterValidatorJSON", CustomRules.ToJson());
            return json.Finish();
        }
    }

    // Rules tried first to last on every UTF-16 code unit of the text; the first whose
    // conditions all hold decides. A code unit that no rule matches gets OtherCharacterAction.
    // The bridge validates the whole text again after every edit, so a rule set must let its
    // own output through (a set that upper-cases letters must also allow capitals).
    public sealed class CustomRuleSet
    {
        readonly List<CharacterRule> rules = new List<CharacterRule>();

        public IList<CharacterRule> Rules
        {
            get { return rules; }
        }

        public CharacterAction OtherCharacterAction { get; set; }
        // The code unit that Replace puts in; used by Replace only.
        public int OtherCharacterActionIntValue { get; set; }

        public CustomRuleSet Add(CharacterRule rule)
        {
            if (rule == null) throw new ArgumentNullException("rule");
            rules.Add(rule);
            return this;
        }

        public CustomRuleSet Add(CharacterAction action, params CharacterCondition[] conditions)
        {
            return Add(new CharacterRule(action, conditions));
        }

        public string ToJson()
        {
            var json = new JsonObjectWriter();
            json.AddArray("rules", rules, rule => rule.ToJson());
            json.Add("otherCharacterAction", (int)OtherCharacterAction);
            json.Add("otherCharacterActionIntValue", OtherCharacterActionIntValue);
            return json.Finish();
        }
    }

    // Applies its action when every condition holds. A rule without conditions never matches.
    public sealed class CharacterRule
    {
        readonly List<CharacterCondition> conditions = new List<CharacterCondition>();

        public CharacterRule(CharacterAction action, params CharacterCondition[] conditions)
        {
            Action = action;
            if (conditions == null) return;
            foreach (CharacterCondition condition in conditions)
            {
                if (condition == null) throw new ArgumentNullException("conditions");
                this.conditions.Add(condition);
            }
        }

        // Replaces every code unit that the conditions pick with `replacement`.
        public static CharacterRule Replace(char replacement, params CharacterCondition[] conditions)
        {
            return new CharacterRule(CharacterAction.Replace, conditions) { ActionIntValue = replacement };
        }

        public IList<CharacterCondition> Conditions
        {
            get { return conditions; }
        }

        public CharacterAction Action { get; set; }
        // The code unit that Replace puts in; used by Replace only.
        public int ActionIntValue { get; set; }

        internal string ToJson()
        {
            var json = new JsonObjectWriter();
            json.AddArray("conditions", conditions, condition => condition.ToJson());
            json.Add("action", (int)Action);
            json.Add("actionIntValue", ActionIntValue);
            return json.Finish();
        }
    }

    // One test of a UTF-16 code unit, of its position in the text accepted so far, or of how
    // often it has been accepted already. The factories put each operand where its operator
    // reads it: the occurrence counts, for one, go in IntValue2.
    public sealed class CharacterCondition
    {
        public CharacterCondition(ConditionOperator conditionOperator, int intValue1 = 0,
            int intValue2 = 0, string stringValue = null)
        {
            Operator = conditionOperator;
            IntValue1 = intValue1;
            IntValue2 = intValue2;
            StringValue = stringValue;
        }

        public ConditionOperator Operator { get; set; }
        public int IntValue1 { get; set; }
        public int IntValue2 { get; set; }
        // Read by CharacterInString only; null never matches.
        public string StringValue { get; set; }

        public static CharacterCondition CharacterEqual(char c)
        {
            return new CharacterCondition(ConditionOperator.CharacterEqual, c);
        }

        public static CharacterCondition CharacterLess(char c)
        {
            return new CharacterCondition(ConditionOperator.CharacterLess, c);
        }

        public static CharacterCondition CharacterLessOrEqual(char c)
        {
            return new CharacterCondition(ConditionOperator.CharacterLessOrEqual, c);
        }

        public static CharacterCondition CharacterGreater(char c)
        {
            return new CharacterCondition(ConditionOperator.CharacterGreater, c);
        }

        public static CharacterCondition CharacterGreaterOrEqual(char c)
        {
            return new CharacterCondition(ConditionOperator.CharacterGreaterOrEqual, c);
        }

        public static CharacterCondition CharacterInRangeInclusive(char first, char last)
        {
            return new CharacterCondition(ConditionOperator.CharacterInRangeInclusive, first, last);
        }

        public static CharacterCondition CharacterInRangeExclusive(char below, char above)
        {
            return new CharacterCondition(ConditionOperator.CharacterInRangeExclusive, below, above);
        }

        public static CharacterCondition CharacterInString(string characters)
        {
            return new CharacterCondition(ConditionOperator.CharacterInString, 0, 0, characters);
        }

        public static CharacterCondition PositionEqual(int position)
        {
            return new CharacterCondition(ConditionOperator.PositionEqual, position);
        }

        public static CharacterCondition PositionLess(int position)
        {
            return new CharacterCondition(ConditionOperator.PositionLess, position);
        }

        public static CharacterCondition PositionLessOrEqual(int position)
        {
            return new CharacterCondition(ConditionOperator.PositionLessOrEqual, position);
        }

        public static CharacterCondition PositionGreater(int position)
        {
            return new CharacterCondition(ConditionOperator.PositionGreater, position);
        }

        public static CharacterCondition PositionGreaterOrEqual(int position)
        {
            return new CharacterCondition(ConditionOperator.PositionGreaterOrEqual, position);
        }

        public static CharacterCondition PositionInRangeInclusive(int first, int last)
        {
            return new CharacterCondition(ConditionOperator.PositionInRangeInclusive, first, last);
        }

        public static CharacterCondition PositionInRangeExclusive(int below, int above)
        {
            return new CharacterCondition(ConditionOperator.PositionInRangeExclusive, below, above);
        }

        // The occurrence conditions count how often the code unit has been accepted before it.
        public static CharacterCondition OccurrencesLess(int count)
        {
            return new CharacterCondition(ConditionOperator.OccurrencesLess, 0, count);
        }

        public static CharacterCondition OccurrencesLessOrEqual(int count)
        {
            return new CharacterCondition(ConditionOperator.OccurrencesLessOrEqual, 0, count);
        }

        public static CharacterCondition OccurrencesGreater(int count)
        {
            return new CharacterCondition(ConditionOperator.OccurrencesGreater, 0, count);
        }

        public static CharacterCondition OccurrencesGreaterOrEqual(int count)
        {
            return new CharacterCondition(ConditionOperator.OccurrencesGreaterOrEqual, 0, count);
        }

        // The code unit repeats the one accepted just before it.
        public static CharacterCondition SameAsPrevious()
        {
            return new CharacterCondition(ConditionOperator.SameAsPrevious);
        }

        internal string ToJson()
        {
            var json = new JsonObjectWriter();
            json.Add("conditionOperator", (int)Operator);
            json.Add("conditionIntValue1", IntValue1);
            json.Add("conditionIntValue2", IntValue2);
            if (StringValue != null) json.Add("conditionStringValue", StringValue);
            return json.Finish();
        }
    }

    // Writes one JSON object, member by member. Numbers are written in the invariant culture,
    // whatever the game's culture says a minus sign looks like.
    sealed class JsonObjectWriter
    {
        readonly StringBuilder text = new StringBuilder("{");
        bool empty = true;

        public void Add(string key, long value)
        {
            Key(key).Append(value.ToString(CultureInfo.InvariantCulture));
        }

        public void Add(string key, bool value)
        {
            Key(key).Append(value ? "true" : "false");
        }

        public void Add(string key, string value)
        {
            AppendString(Key(key), value);
        }

        public void AddArray<T>(string key, IEnumerable<T> elements, Func<T, string> toJson)
        {
            StringBuilder builder = Key(key).Append('[');
            bool first = true;
            foreach (T element in elements)
            {
                if (!first) builder.Append(',');
                builder.Append(toJson(element));
                first = false;
            }
            builder.Append(']');
        }

        public string Finish()
        {
            return text.Append('}').ToString();
        }

        StringBuilder Key(string key)
        {
            if (!empty) text.Append(',');
            empty = false;
            AppendString(text, key);
            return text.Append(':');
        }

        // A lone surrogate would make the native parser refuse the whole text, so it becomes
        // U+FFFD, as it would on its way to UTF-8 anyway.
        static void AppendString(StringBuilder builder, string value)
        {
            builder.Append('"');
            for (int i = 0; i < value.Length; i++)
            {
                char c = value[i];
                if (char.IsHighSurrogate(c) && i + 1 < value.Length && char.IsLowSurrogate(value[i + 1]))
                {
                    builder.Append(c).Append(value[++i]);
                }
                else if (char.IsSurrogate(c))
                {
                    builder.Append('\uFFFD');
                }
                else if (c == '"' || c == '\\')
                {
                    builder.Append('\\').Append(c);
                }
                else if (c < ' ')
                {
                    builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                }
                else
                {
                    builder.Append(c);
                }
            }
            builder.Append('"');
        }
    }
}
