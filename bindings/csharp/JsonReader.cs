// SPDX-License-Identifier: MIT
// A small reader for the JSON texts that the simulated device reports. Objects become
// Dictionary<string, object>, arrays List<object>, numbers double, and null stays null.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Nkb
{
    public sealed class JsonReader
    {
        readonly string text;
        int position;

        JsonReader(string text)
        {
            this.text = text;
        }

        // Throws FormatException when `text` is not one JSON value.
        public static object Parse(string text)
        {
            if (text == null) throw new ArgumentNullException("text");
            var reader = new JsonReader(text);
            object value = reader.ReadValue();
            reader.SkipWhiteSpace();
            if (reader.position != text.Length) throw reader.Error("text after the value");
            return value;
        }

        object ReadValue()
        {
            SkipWhiteSpace();
            if (position >= text.Length) throw Error("a value");
            char c = text[position];
            if (c == '{') return ReadObject();
            if (c == '[') return ReadArray();
            if (c == '"') return ReadString();
            if (Literal("true")) return true;
            if (Literal("false")) return false;
            if (Literal("null")) return null;
            return ReadNumber();
        }

        Dictionary<string, object> ReadObject()
        {
            var members = new Dictionary<string, object>();
            position++;
            if (Next('}')) return members;
            do
            {
                SkipWhiteSpace();
                if (position >= text.Length || text[position] != '"') throw Error("a key");
                string key = ReadString();
                if (!Next(':')) throw Error("':'");
                members[key] = ReadValue();
            } while (Next(','));
            if (!Next('}')) throw Error("'}'");
            return members;
        }

        List<object> ReadArray()
        {
            var elements = new List<object>();
            position++;
            if (Next(']')) return elements;
            do
            {
                elements.Add(ReadValue());
            } while (Next(','));
            if (!Next(']')) throw Error("']'");
            return elements;
        }

        string ReadString()
        {
            var builder = new StringBuilder();
            position++;
            while (position < text.Length)
            {
                char c = text[position++];
                if (c == '"') return builder.ToString();
                if (c != '\\')
                {
                    builder.Append(c);
                    continue;
                }
                if (position >= text.Length) break;
                char escape = text[position++];
                switch (escape)
                {
                    case 'b': builder.Append('\b'); break;
                    case 'f': builder.Append('\f'); break;
                    case 'n': builder.Append('\n'); break;
                    case 'r': builder.Append('\r'); break;
                    case 't': builder.Append('\t'); break;
                    case 'u': builder.Append(ReadHexCodeUnit()); break;
                    default: builder.Append(escape); break;
                }
            }
            throw Error("the end of a string");
        }

        char ReadHexCodeUnit()
        {
            if (position + 4 > text.Length) throw Error("four hex digits");
            int value;
            if (!int.TryParse(text.Substring(position, 4), NumberStyles.AllowHexSpecifier,
                    CultureInfo.InvariantCulture, out value))
            {
                throw Error("four hex digits");
            }
            position += 4;
            return (char)value;
        }

        double ReadNumber()
        {
            int start = position;
            while (position < text.Length && "+-0123456789.eE".IndexOf(text[position]) >= 0) position++;
            double value;
            if (position == start || !double.TryParse(text.Substring(start, position - start),
                    NumberStyles.Float, CultureInfo.InvariantCulture, out value))
            {
                throw Error("a value");
            }
            return value;
        }

        bool Literal(string word)
        {
            if (string.CompareOrdinal(text, position, word, 0, word.Length) != 0) return false;
            position += word.Length;
            return true;
        }

        bool Next(char c)
        {
            SkipWhiteSpace();
            if (position >= text.Length || text[position] != c) return false;
            position++;
            return true;
        }

        void SkipWhiteSpace()
        {
            while (position < text.Length && " \t\r\n".IndexOf(text[position]) >= 0) position++;
        }

        FormatException Error(string expected)
        {
            return new FormatException("JSON: expected " + expected + " at offset " + position);
        }
    }
}
