#!/usr/bin/env python3
"""Checks of tools/langgen.py: the rules it enforces on every language row,
the data format it reads and the literals it writes."""

import copy
import io
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
import langgen  # noqa: E402

C = langgen.COLOUR_MARK
OPEN = C + langgen.COLOUR_OPEN
CLOSE = C + langgen.COLOUR_CLOSE


class RowRules(unittest.TestCase):
    """Each case changes one text of the real data and expects one problem."""

    @classmethod
    def setUpClass(cls):
        cls.ids, cls.keys, cls.rows, _ = langgen.load()

    def problems(self, code, **texts):
        rows = copy.deepcopy(self.rows)
        rows[code].update(texts)
        return langgen.check_row(code, self.ids, rows)

    def assertProblem(self, code, fragment, **texts):
        problems = self.problems(code, **texts)
        self.assertTrue(any(fragment in p for p in problems), '%r not in %r' % (fragment, problems))

    def assertClean(self, code, **texts):
        self.assertEqual(self.problems(code, **texts), [])

    def test_the_committed_data_keeps_every_rule(self):
        self.assertEqual(langgen.check_all(self.ids, self.rows), [])

    def test_placeholders_must_match_english(self):
        cases = [
            ('fr', 'TIPCHAT', 'Appuyez sur ' + OPEN + '%d' + CLOSE),  # wrong kind
            ('de', 'HELLO', 'Hallo!'),  # missing
            ('it', 'ERRORMINVERSIONCLIENT', 'Versione %.2lf richiesta (hai %s).'),  # wrong order
            ('es', 'GAMEOVER', 'Fin %s'),  # extra
            ('fr', 'FPSTESTFAIL2', 'Il faut %.1lf images par seconde.'),  # only Polish may do this
        ]
        for code, key, text in cases:
            with self.subTest(key=key):
                self.assertProblem(code, key + ': placeholders', **{key: text})

    def test_polish_may_show_the_speed_test_with_one_decimal(self):
        self.assertClean('pl', FPSTESTFAIL2='Potrzeba co najmniej %.1lf klatek na sekunde.')

    def test_texts_without_placeholders_stay_without(self):
        self.assertProblem('ru', 'UNLOCKABLEPROGRESSINDICATORHINT: placeholders',
                           UNLOCKABLEPROGRESSINDICATORHINT='%s damage')
        self.assertClean('de', MEDALWAVE90COINSHINT='Verliehen für 90% der Münzen in einer Welle')

    def test_texts_english_does_not_format_hold_no_conversion(self):
        for text in ['%i урона', 'Урон %5d', '%ls урона', '100%% урона', '%x']:
            with self.subTest(text=text):
                self.assertProblem('ru', 'UNLOCKABLEPROGRESSINDICATORHINT: conversion %',
                                   UNLOCKABLEPROGRESSINDICATORHINT=text)
        self.assertClean('fr', MEDALWAVE90FOODHINT='Pour 90 % de la nourriture, 90 % c\'est bien')

    def test_problems_name_the_file_and_line_of_the_text(self):
        problems = self.problems('ru', UNLOCKABLEPROGRESSINDICATORHINT='%s')
        self.assertEqual(len(problems), 1)
        self.assertRegex(problems[0], r'^data/lang/ru\.txt:\d+: ru: UNLOCKABLEPROGRESSINDICATORHINT: ')
        # A text the language takes from English is found in English.
        self.assertRegex(self.problems('he', DIK_UNKNOWN='UNKNOWN')[0], r'^data/lang/(en|he)\.txt:\d+: he: ')

    def test_a_formatted_text_holds_no_bare_percent(self):
        self.assertProblem('fr', 'bare percent', FPSTESTRESULT='100% : %.1lf')

    def test_colour_codes_must_pair(self):
        cases = [
            ('fr', 'BUBBLECHEF', 'Enfin ! ' + OPEN + 'faim'),  # not closed
            ('de', 'BUBBLEHARD', 'Puh! Das' + CLOSE + ' war hart!'),  # closed without opening
            ('it', 'BUBBLECRABA', OPEN + OPEN + 'Argh!' + CLOSE),  # opened twice
            ('es', 'BUBBLEEASY', C + '{ff0000}esto' + CLOSE),  # another colour
            ('pt', 'BUBBLECOVERME', 'Cuidado ' + C),  # a bare mark
        ]
        for code, key, text in cases:
            with self.subTest(key=key):
                problems = self.problems(code, **{key: text})
                self.assertTrue(any(('%s: %s: ' % (code, key)) in p and 'colour' in p for p in problems),
                                problems)

    def test_a_language_may_colour_other_words(self):
        self.assertClean('fr', BUBBLEEASY='Hé hé... Glouglou !')
        self.assertClean('el', CUTSCENEWINGMAN1=OPEN + 'Ζουζ' + CLOSE + '!')

    def test_every_character_lies_in_the_code_page(self):
        cases = [
            ('ru', 'LIVES', 'Жизни é'),  # e acute is not in 1251
            ('el', 'SCORE', 'Σκορ ש'),  # a Hebrew letter in the Greek row
            ('ro', 'LIVES', 'Vie\u021bi'),  # t with comma below: 1250 holds only the cedilla
            ('fr', 'SCORE', 'Score \u20ac\u2603'),  # a snowman in 1252
        ]
        for code, key, text in cases:
            with self.subTest(code=code):
                self.assertProblem(code, 'outside code page', **{key: text})
        self.assertClean('ro', LIVES='Vie\u0163i')

    def test_icons_are_kept(self):
        self.assertProblem('fr', 'BACK: missing icon U+0009', BACK='Retour')
        self.assertProblem('de', 'DIK_LEFT: missing icon U+0003', DIK_LEFT='LINKS')
        self.assertProblem('it', 'unexpected icon U+000E', OK='\x0e OK')
        self.assertProblem('fr', 'BACK: icon stands at the end', BACK='Retour  \t')
        self.assertClean('fr', BACK='\t  Retour')

    def test_languages_that_place_icons_their_own_way(self):
        self.assertClean('es', UNLOCK='Desbloquear \x0e')
        self.assertProblem('es', 'UNLOCK: icon stands at the start', UNLOCK='\x0e Desbloquear')
        self.assertProblem('he', 'BACK: missing icon U+000A', BACK='\t  Back')
        self.assertProblem('he', 'CANCEL: icon stands at the start', CANCEL='\x02  Cancel')
        self.assertClean('ru', DIK_JOYUP='\x05 ДЖОЙСТИК', DIK_JOYLEFT='ДЖОЙСТИК')
        self.assertProblem('ru', 'only the arrow U+0005', DIK_JOYUP='\x06 ДЖОЙСТИК')
        self.assertProblem('ru', 'unexpected icon', DIK_MOUSEUP='\x05 МЫШЬ')
        self.assertClean('el', DIK_MOUSEUP='\x05 ΠΟΝΤΙΚΙ')

    def test_other_control_characters_are_refused(self):
        self.assertProblem('en', 'control character U+0007', SCORE='Score\x07')

    def test_required_empty_texts(self):
        self.assertProblem('fr', 'NULL: must be empty', NULL='rien')
        self.assertProblem('fr', 'INTRO55: must not be empty', INTRO55='')
        self.assertProblem('he', 'DIK_UNKNOWN: must be empty', DIK_UNKNOWN='UNKNOWN')
        self.assertProblem('ro', 'LETTERBOXHINT: must be empty', LETTERBOXHINT='Raport')
        self.assertProblem('fr', 'DIK_NONE: must be empty', DIK_NONE='RIEN')
        self.assertProblem('it', 'DIK_NONE: must not be empty', DIK_NONE='')
        self.assertProblem('en', 'SCORE: must not be empty', SCORE='')
        self.assertProblem('en', 'INTRO55: must be empty', INTRO55='More story.')

    def test_descriptions_are_fixed(self):
        self.assertProblem('fr', 'THOUSANDSEPARATOR', THOUSANDSEPARATOR='\u00a0')
        self.assertProblem('he', 'LANGUAGEREADINGORDER', LANGUAGEREADINGORDER='LTR')


class DataFormat(unittest.TestCase):

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        with open(os.path.join(self.dir, 'keys'), 'w', encoding='utf-8') as f:
            f.write('# comment\n0 NULL\n1 LANGUAGENAME\n5 BACK\n')
        self.keys = {'NULL': 0, 'LANGUAGENAME': 1, 'BACK': 5}

    def tearDown(self):
        shutil.rmtree(self.dir)

    def read(self, body, complete=True):
        path = os.path.join(self.dir, 'xx.txt')
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write(body)
        return langgen.read_texts(path, self.keys, complete)

    def test_escapes(self):
        texts = self.read('NULL\t\nLANGUAGENAME\tA\\\\B \\u00e9\nBACK\t\\u0009  Back\n')
        self.assertEqual(texts, {'NULL': '', 'LANGUAGENAME': 'A\\B \u00e9', 'BACK': '\t  Back'})

    def test_round_trip(self):
        for text in ['\t  Back', 'Next  \n', ' ', '\\', 'a\\u0041', C + '{ffff00}x', ' edges ']:
            self.assertEqual(langgen.decode_text(langgen.encode_text(text), 'x'), text)

    def test_malformed_files(self):
        cases = [
            'NULL\t\nBACK\tx\nLANGUAGENAME\ty\n',  # not in id order
            'NULL\t\nNOSUCHKEY\tx\n',  # unknown key
            'NULL\t\nLANGUAGENAME\tEnglish \nBACK\tx\n',  # a raw space at the end
            'NULL\t\nLANGUAGENAME\t\\q\nBACK\tx\n',  # a bad escape
            'NULL\t\nLANGUAGENAME English\nBACK\tx\n',  # no tab
            'NULL\t\nLANGUAGENAME\tEnglish\n',  # English misses a key
        ]
        for body in cases:
            with self.subTest(body=body):
                with self.assertRaises(langgen.DataError):
                    self.read(body)

    def test_bytes_that_are_not_utf8_and_cr_lf_name_their_line(self):
        cases = [
            (b'NULL\t\nLANGUAGENAME\tEn\xe9\nBACK\tx\n', 'xx.txt:2: not UTF-8 (byte 0xE9 in column 16)'),
            (b'NULL\t\nLANGUAGENAME\tEnglish\r\nBACK\tx\n', 'xx.txt:2: lines end with LF only'),
        ]
        path = os.path.join(self.dir, 'xx.txt')
        for body, message in cases:
            with open(path, 'wb') as f:
                f.write(body)
            with self.subTest(message=message), self.assertRaises(langgen.DataError) as raised:
                langgen.read_texts(path, self.keys, True)
            self.assertTrue(str(raised.exception).endswith(message), str(raised.exception))
        with open(os.path.join(self.dir, 'keys'), 'wb') as f:
            f.write(b'0 NULL\r\n')
        with self.assertRaisesRegex(langgen.DataError, 'keys:1: lines end with LF only'):
            langgen.read_keys(os.path.join(self.dir, 'keys'))

    def test_keys_file(self):
        ids, keys = langgen.read_keys(os.path.join(self.dir, 'keys'))
        self.assertEqual(ids, {0: 'NULL', 1: 'LANGUAGENAME', 5: 'BACK'})
        for body in ['0 NULL\n0 OTHER\n', '0 NULL\n1 NULL\n', '1 NULL\n', '0 NULL\n1 lower\n',
                     '0 NULL\n%d X\n' % langgen.STRING_MAX]:
            path = os.path.join(self.dir, 'bad')
            with open(path, 'w', encoding='utf-8') as f:
                f.write(body)
            with self.subTest(body=body), self.assertRaises(langgen.DataError):
                langgen.read_keys(path)

    def test_fallback_drops_accents_the_code_page_lacks(self):
        self.assertEqual(langgen.fold_to_code_page('C\u00f4te d\'Ivoire', 'cp1251'), 'Cote d\'Ivoire')
        self.assertEqual(langgen.fold_to_code_page('C\u00f4te d\'Ivoire', 'cp1252'), 'C\u00f4te d\'Ivoire')
        self.assertEqual(langgen.fold_to_code_page('\u00a9 T\u00fcrkiye', 'cp1255'), '\u00a9 Turkiye')


class Literals(unittest.TestCase):

    def test_escapes_use_four_hex_digits_never_x(self):
        self.assertEqual(langgen.cpp_literal('\t  Back'), 'L"\\u0009  Back"')
        self.assertEqual(langgen.cpp_literal(C + '{ffff00}A'), 'L"\\u001E{ffff00}A"')
        self.assertEqual(langgen.cpp_literal('\u05ea1'), 'L"\\u05EA1"')
        self.assertEqual(langgen.cpp_literal('say "hi" \\'), 'L"say \\"hi\\" \\\\"')
        self.assertEqual(langgen.cpp_literal('KEY', wide=False), '"KEY"')
        self.assertNotIn('\\x', ''.join(langgen.cpp_literal(chr(c)) for c in range(1, 0x300)))

    def test_characters_beyond_the_basic_plane_are_refused(self):
        with self.assertRaises(langgen.DataError):
            langgen.cpp_literal('\U0001F600')


class CheckMode(unittest.TestCase):

    def setUp(self):
        self.out = tempfile.mkdtemp()
        self.saved = langgen.OUT
        langgen.OUT = self.out

    def tearDown(self):
        langgen.OUT = self.saved
        shutil.rmtree(self.out)

    def run_tool(self, *args):
        with redirect_stdout(io.StringIO()), redirect_stderr(io.StringIO()) as err:
            code = langgen.main(list(args))
        return code, err.getvalue()

    def test_check_fails_until_the_tables_are_written(self):
        code, err = self.run_tool('--check')
        self.assertEqual(code, 1)
        self.assertIn('English.cpp is out of date', err)
        self.assertEqual(self.run_tool()[0], 0)
        self.assertEqual(self.run_tool('--check')[0], 0)

        with open(os.path.join(self.out, 'French.cpp'), 'a', encoding='utf-8') as f:
            f.write('// edited\n')
        code, err = self.run_tool('--check')
        self.assertEqual(code, 1)
        self.assertIn('French.cpp is out of date', err)

        self.assertEqual(self.run_tool()[0], 0)
        open(os.path.join(self.out, 'Extra.cpp'), 'w').close()
        code, err = self.run_tool('--check')
        self.assertEqual(code, 1)
        self.assertIn('Extra.cpp is not generated', err)


if __name__ == '__main__':
    unittest.main()
